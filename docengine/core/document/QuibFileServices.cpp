// TQuib's services for the finished file: sending it by e-mail and printing
// it with the print command registered for PDF files.

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "docengine/core/document/Quib.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/text/TextUtils.h"
#include "docengine/core/services/PrintCommand.h"
#include "platform/system/Mail.h"
#include "platform/system/Registry.h"
#include "platform/system/Shell.h"

namespace quib {

// Hands the finished file on disk to the mail system as an attachment, or to the registered print
// command. Both methods need a file name and an existing regular file before they call the
// platform. Mailing uses FOutputFileName as stored, while printing composes the name anew through
// FinishedPdfFileName.
bool TQuib::EmailDoc(std::string_view aRecipients, std::string_view aSubject, std::string_view aBody,
                     bool DisplayMail) {
  if (FOutStream != nullptr) RaiseQuibError(TQuibMessage::CannotEmailWithoutFileName);
  if (FOutputFileName.empty()) RaiseQuibError(TQuibMessage::FileNameNotAssigned);
  std::error_code error;
  // With the error_code overload, a path that cannot be examined counts as missing instead of
  // throwing a filesystem error.
  if (!std::filesystem::is_regular_file(FOutputFileName, error)) {
    RaiseQuibError(TQuibMessage::FileNotFound, FOutputFileName);
  }
  platform::MailMessage message;
  // "a@x.org; b@y.org;" names two recipients: an empty piece names none.
  for (std::string& recipient : SplitQuoted(aRecipients, ';')) {
    if (!recipient.empty()) message.Recipients.push_back(std::move(recipient));
  }
  message.Subject = aSubject.empty() ? FTitle : std::string(aSubject);
  message.Body = aBody;
  message.Attachment = FOutputFileName;
  // Cancelling is an ordinary outcome and returns false; only Failed leaves the switch and reaches
  // the error below, which also abandons a document still open.
  switch (platform::CurrentMail().Send(message, DisplayMail)) {
    case platform::MailResult::Sent:
      return true;
    case platform::MailResult::Cancelled:
      return false;
    case platform::MailResult::Failed:
      break;
  }
  AbortWithError(TQuibMessage::CannotSendEmail);
}

void TQuib::PrintDoc(std::string_view aPrinterName) {
  // The name is composed with the .pdf extension and FOutputFileName is left unchanged.
  const std::string fileName = FinishedPdfFileName();
  if (fileName.empty()) RaiseQuibError(TQuibMessage::FileNameNotAssigned);
  std::error_code error;
  if (!std::filesystem::is_regular_file(fileName, error)) AbortWithError(TQuibMessage::FileNotFound, fileName);
  const std::vector<std::string> command = PdfPrintCommand(platform::CurrentRegistry(), fileName, aPrinterName);
  // The first element of the command is the program, which the error names if it cannot be
  // started.
  if (!platform::StartProgram(command)) RaiseQuibError(TQuibMessage::CannotLaunch, command.front());
}

}  // namespace quib
