#pragma once
// A titled group of radio buttons with one selected index (or none).

#include <QButtonGroup>
#include <QGroupBox>
#include <QStringList>

namespace dz {

class TRadioGroup : public QGroupBox {
  Q_OBJECT

 public:
  explicit TRadioGroup(QWidget* parent = nullptr);

  // One button per item; the selection is kept while its index still exists.
  void SetItems(const QStringList& items);
  void SetItemText(int index, const QString& text);
  QString ItemText(int index) const;
  int Count() const;

  // The selected item, -1 when none is.
  int ItemIndex() const;
  // Selects an item without emitting ItemClicked; -1 clears the selection.
  void SetItemIndex(int index);

 signals:
  // The user clicked an item.
  void ItemClicked(int index);

 private:
  QButtonGroup FButtons;
};

}  // namespace dz
