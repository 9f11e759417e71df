#pragma once
// The page-range dialog: all pages, a range typed into two edits, or the
// shown page alone, for the pages a replay plays. Its texts come from the
// component's translations.
//
// The edits follow what is typed: an edit being typed into keeps its text
// (an empty one stands for the first or the last page until it is left),
// a page past the document's end becomes its last page at once, and the
// other edge moves only as far as the typed page pushes it, coming back
// when the typing goes on past it.

#include <QDialog>
#include <array>
#include <cstdint>

#include "docengine/core/text/ParamLines.h"

class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace quib {

struct TPageRangeChoice;

class TPageRangeDialog : public QDialog {
 public:
  // The radio items, in their order.
  enum class TRangeItem : std::uint8_t { riAll, riPages, riSelection };

  // aEndPage 0 stands for the last page. The translations are not owned.
  TPageRangeDialog(QWidget* aOwner, const QString& aCaption, std::int32_t aStartPage, std::int32_t aEndPage,
                   std::int32_t aPageCount, std::int32_t aCurrentPage, const TParamLines& aTranslations);

  // Builds the controls on first use and shows the dialog modally; true
  // for OK. An end page equal to the page count comes back as 0.
  bool Execute();

  std::int32_t StartPage() const { return FStartPage; }
  std::int32_t EndPage() const { return FEndPage; }

  // The controls, once built.
  QGroupBox* rgRange = nullptr;
  std::array<QRadioButton*, 3> rgRangeItems{};
  QWidget* pnRange = nullptr;
  QLineEdit* eStartPage = nullptr;
  QLineEdit* eEndPage = nullptr;
  QPushButton* btOk = nullptr;
  QPushButton* btCancel = nullptr;

 protected:
  void showEvent(QShowEvent* aEvent) override;

 private:
  void BuildControls();
  // The text of aKey in the translations, aDefault when it has none.
  QString Text(std::u16string_view aKey, const char* aDefault) const;
  void FormShow();
  void eStartPageChange();
  void eEndPageChange();
  void rgRangeClick(TRangeItem aItem);
  // The edits show the pages (without notifying their change handlers).
  void RefreshEdits();
  // aEdit shows aPage unless it shows it already.
  static void RefreshEdit(QLineEdit& aEdit, std::int32_t aPage);
  // A page within the document (when the count is known), at least 1.
  std::int32_t WithinDocument(std::int32_t aPage) const;
  // Checks the radio item the pages stand for.
  void SelectRangeItem();

  std::int32_t FStartPage;
  std::int32_t FEndPage;
  // Each edge as its own edit or a radio item last set it, before the
  // other edge pushed it.
  std::int32_t FChosenStartPage = 1;
  std::int32_t FChosenEndPage = 0;
  std::int32_t FPageCount;
  std::int32_t FCurrentPage;
  const TParamLines& FTranslations;
};

// The digits of a typed page number read as one number (other characters
// skipped); 0 when there is none.
std::int32_t PageNumberOfText(const QString& aText);

// Shows the dialog for aChoice over the application's main window; true
// when confirmed, with the chosen pages in aChoice.
bool ExecutePageRangeDialog(TPageRangeChoice& aChoice);

// Makes ExecutePageRangeDialog the dialog of TTovrel::EnterPageRange.
void InstallViewerPageRangeDialog();

}  // namespace quib
