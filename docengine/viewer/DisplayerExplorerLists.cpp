// TDisplayer's notes, attachments, encryption and signature tabs: the
// grids of the document's notes and attached files, opening an attachment,
// and the memos on the document's encryption and signature.
#include <QPlainTextEdit>
#include <QTableWidget>
#include <string>
#include <vector>

#include "docengine/content/forms/Signature.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/values/DateTimeText.h"
#include "docengine/devices/Tovrel.h"
#include "docengine/viewer/AttachmentCopy.h"
#include "docengine/viewer/DisplayCanvas.h"
#include "docengine/viewer/DisplayPage.h"
#include "docengine/viewer/Displayer.h"
#include "docengine/viewer/ExplorerTexts.h"
#include "platform/system/Shell.h"
#include "platform/ui/Ui.h"
#include "platform/text/Utf8.h"
#include "platform/qt/QtTexts.h"

namespace quib {
namespace {

// The attachments' page column.
constexpr int AttachmentPageColumn = 4;

// Grows the grid by one row before filling it, as an item can only be set in a row that exists.
// The row number is the old row count: in a grid of 3 rows the cells land in row 3. The grid owns
// the items from then on.
void AddRow(QTableWidget& aGrid, const std::vector<QString>& aCells) {
  const int row = aGrid.rowCount();
  aGrid.setRowCount(row + 1);
  for (std::size_t i = 0; i < aCells.size(); ++i) {
    aGrid.setItem(row, static_cast<int>(i), new QTableWidgetItem(aCells[i]));
  }
}

// Joins with a newline between lines and none after the last; no lines at all give an empty text.
QString LinesText(const std::vector<std::u16string>& aLines) {
  QStringList lines;
  for (const std::u16string& line : aLines) lines.push_back(platform::ToQString(line));
  return lines.join(QLatin1Char('\n'));
}

// The index of the loaded certificate of that ID; -1 when none has it.
int CertificateIndex(const TTovrel& aTovrel, std::u16string_view aCertID) {
  // The first match wins if two certificates share an ID.
  for (int i = 0; i < aTovrel.CertificateCount(); ++i) {
    if (aTovrel.GetCertificateID(i) == aCertID) return i;
  }
  return -1;
}

}  // namespace

// Rebuilds the grid from nothing, so without a canvas it stays empty. The columns are page number,
// title and text, and grNotesMouseDown reads the title and text back by those positions.
void TDisplayer::FillNotes() {
  grNotes->setRowCount(0);
  if (FDisplayCanvas == nullptr) return;
  for (int i = 0; i < FDisplayCanvas->PageCount(); ++i) {
    const TDisplayPage* page = FDisplayCanvas->GetPage(i);
    if (page == nullptr) continue;
    for (const std::unique_ptr<TDisplayActiveArea>& area : page->ActiveAreas()) {
      // Active areas of other kinds give a null cast and are passed over.
      const auto* note = dynamic_cast<const TNoteArea*>(area.get());
      if (note == nullptr) continue;
      AddRow(*grNotes, {QString::number(page->PageNumber()), platform::ToQString(note->Title()),
                        platform::ToQString(note->Text())});
    }
  }
}

// Shows the note from the grid's own text, not from the page's area, so a click needs neither the
// canvas nor the note object. A row outside the grid is ignored.
void TDisplayer::grNotesMouseDown(int aRow, int /*aColumn*/) {
  if (aRow < 0 || aRow >= grNotes->rowCount()) return;
  const auto cell = [this, aRow](int aColumn) {
    const QTableWidgetItem* item = grNotes->item(aRow, aColumn);
    // The text goes out as UTF-8; a cell without an item counts as empty.
    return item != nullptr ? item->text().toStdString() : std::string();
  };
  platform::CurrentUi().ShowMessage({platform::MessageKind::Information, cell(1), cell(2)});
}

// Lists the attachment resources among all the document's resources. The cell order must keep the
// page number fifth, at index 4, because grAttachmentsMouseDown tells the page column by
// AttachmentPageColumn.
void TDisplayer::FillAttachments() {
  grAttachments->setRowCount(0);
  const TTovrel& tovrel = Tovrel();
  const TQuibResources& resources = tovrel.Resources();
  for (std::size_t i = 0; i < resources.Count(); ++i) {
    auto* attachment = dynamic_cast<TQuibAttachmentResource*>(&resources[i]);
    if (attachment == nullptr) continue;
    // Declared outside the try so that a date that fails to convert leaves it empty and the row is
    // still added.
    std::string date;
    try {
      date = DateTimeToStr(attachment->FileDate());
    } catch (const EQuibError&) {
      // A date outside the calendar shows as none.
    }
    AddRow(*grAttachments,
           {platform::ToQString(attachment->Name()), platform::ToQString(attachment->Title()),
            QString::fromStdString(date),
            platform::ToQString(AttachmentSizeText(attachment->FileSize(), tovrel.Translations())),
            QString::number(attachment->PageNumber())});
    // AddRow has just appended the row, so it is the last one. Its first cell carries the
    // resource's address, by which grAttachmentsMouseDown finds the resource again.
    grAttachments->item(grAttachments->rowCount() - 1, 0)
        ->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(attachment)));
  }
}

// A click in the page column goes to the attachment's page; one in another column opens the
// attachment.
void TDisplayer::grAttachmentsMouseDown(int aRow, int aColumn) {
  if (aRow < 0 || aRow >= grAttachments->rowCount() || FDisplayCanvas == nullptr) return;
  const QTableWidgetItem* first = grAttachments->item(aRow, 0);
  if (first == nullptr) return;
  // The row's resource, provided the document still holds it.
  const void* data = first->data(Qt::UserRole).value<void*>();
  // The stored address is only compared with those of the resources held now, never followed
  // itself. A row whose address matches none of them does nothing.
  const TQuibResources& resources = Tovrel().Resources();
  for (std::size_t i = 0; i < resources.Count(); ++i) {
    if (&resources[i] != data) continue;
    // Casting to a reference throws std::bad_cast on another type instead of giving null.
    // FillAttachments stores the addresses of attachments only.
    auto& attachment = dynamic_cast<TQuibAttachmentResource&>(resources[i]);
    if (aColumn == AttachmentPageColumn) {
      FDisplayCanvas->SetDisplayPageNumber(attachment.PageNumber());
    } else {
      OpenAttachment(attachment);
    }
    return;
  }
}

// Hands the system a copy written below the temporary folder, so the program that opens it works
// on that file and not on the resource's data.
void TDisplayer::OpenAttachment(TQuibAttachmentResource& aResource) {
  TTovrel& tovrel = Tovrel();
  try {
    const TQuibMemoryStream& data = aResource.DataStream();
    // When reading the data or writing the copy throws, control leaves before AddTempFile and
    // nothing is registered here.
    const TAttachmentCopy copy = WriteAttachmentCopy(tovrel.TempDir(), aResource.FileName(), data.Memory());
    // The file goes first, its folder after it, when the component cleans up.
    tovrel.AddTempFile(copy.FileName);
    tovrel.AddTempFile(copy.Folder);
    // A failed launch comes back as false, not as an exception, and has its own warning; the copy
    // stays registered for cleanup.
    if (!platform::CurrentShell().OpenDocument(copy.FileName)) {
      ShowWarning(TQuibMessage::CannotLaunch, copy.FileName);
    }
  } catch (const EQuibError& error) {
    ShowWarning(TQuibMessage::FileWriteError, error.Param1());
  }
}

// Reads everything from the component and needs no canvas, unlike FillSignature.
void TDisplayer::FillEncryption() {
  meEncryption->clear();
  const TTovrel& tovrel = Tovrel();
  std::vector<TEncryptionRecipient> recipients;
  for (const TCertRecipient& recipient : tovrel.CertEncryptionParams()) {
    const int index = CertificateIndex(tovrel, recipient.CertID);
    // A recipient whose certificate is not loaded is still listed, with an empty name and its
    // permissions.
    recipients.push_back({index >= 0 ? tovrel.CertificateParam(index, u"Subject_Name") : std::u16string(),
                          recipient.Permissions});
  }
  meEncryption->setPlainText(LinesText(
      EncryptionLines(tovrel.EncryptionAlgorithm(), tovrel.PasswordEncryption().Permissions, recipients)));
}

// Clears the memo before the early return, so a document without a signature does not keep showing
// the previous one's text.
void TDisplayer::FillSignature() {
  meSignature->clear();
  if (FDisplayCanvas == nullptr || FDisplayCanvas->Signature() == nullptr) return;
  const TTovrel& tovrel = Tovrel();
  const TQuibSignature& signature = *FDisplayCanvas->Signature();
  TSignatureFacts facts;
  facts.Visible = signature.Visible();
  facts.Reason = signature.Reason();
  facts.ContactInfo = signature.ContactInfo();
  const int certificate = signature.Certificate();
  // The signature's index is checked at each lookup: -1, or 2 when two certificates are loaded,
  // gives an empty text. The component is captured by reference, which holds because the facts are
  // used up before this method returns.
  facts.CertificateParam = [&tovrel, certificate](std::u16string_view aName) {
    return certificate >= 0 && certificate < tovrel.CertificateCount() ? tovrel.CertificateParam(certificate, aName)
                                                                        : std::u16string();
  };
  facts.TimeStamped = !signature.TimeStampingParams().Empty();
  facts.TsaServer = signature.TimeStampingParams().Value(u"TsaServer");
  meSignature->setPlainText(LinesText(SignatureLines(facts, tovrel.Translations())));
}

}  // namespace quib
