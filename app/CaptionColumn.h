#pragma once
// The captions of the input rows on the absorber-type pages. They share one
// width, that of the widest as one line, within bounds, so that the edits
// stand in one column on every page whatever the language; a caption longer
// than the bound goes on to further lines at its spaces.

#include <QLabel>
#include <QPointer>

#include <memory>
#include <vector>

namespace dz {

class TCaptionColumn {
 public:
  TCaptionColumn(int narrowest, int widest) : FNarrowest(narrowest), FWidest(widest) {}

  // The width every caption of the column takes now.
  int Width() const;
  void Add(QLabel* caption) { FCaptions.emplace_back(caption); }

 private:
  int FNarrowest;
  int FWidest;
  std::vector<QPointer<QLabel>> FCaptions;
};

class TCaptionLabel : public QLabel {
  Q_OBJECT

 public:
  // Joins `column`, which lives as long as the longest-lived of its captions.
  explicit TCaptionLabel(std::shared_ptr<TCaptionColumn> column);

  // The caption as it is drawn, with its line breaks.
  QString WrappedText() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString WrappedAt(int textWidth) const;
  int HorizontalMargins() const;

  std::shared_ptr<TCaptionColumn> FColumn;
};

}  // namespace dz
