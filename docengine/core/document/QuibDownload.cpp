// TQuib's downloads: what an address holds, in a new temporary file.

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "docengine/core/text/AnsiText.h"
#include "docengine/core/document/Quib.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/text/TextUtils.h"
#include "docengine/core/services/DownloadFiles.h"
#include "platform/ui/Ui.h"
#include "platform/system/UrlDownload.h"

namespace quib {
namespace {

// Fetches what a URL holds into a newly created numbered file in the temporary directory and
// returns that file's name. The file is created first, filled through its descriptor and closed;
// then it is either registered with AddTempFile or removed. Download errors are raised only after
// that removal.
constexpr std::string_view DownloadStem = "Download";

// The error_code overload keeps a failed removal from throwing and hiding the download error about
// to be raised.
void RemoveFile(const std::string& name) {
  std::error_code ignored;
  std::filesystem::remove(name, ignored);
}

}  // namespace

std::string TQuib::DownloadUrl(std::string_view aAddress) {
  const std::string address(aAddress);
  if (!IsUrl(Utf8ToUnicode(address))) RaiseQuibError(TQuibMessage::FileNotFound, address);
  std::optional<TCreatedFile> file = CreateNumberedFile(TempDir(), DownloadStem, UrlExtension(address));
  if (!file) RaiseQuibError(TQuibMessage::CannotOpenFile, (std::filesystem::path(TempDir()) / DownloadStem).string());
  const std::string fileName = file->Name();
  const platform::DownloadResult result =
      platform::DownloadToFile(address, file->Fd(), platform::CurrentUi().ApplicationTitle());
  // Closing comes before the removal because some platforms refuse to delete an open file. The
  // result is kept since a failed close counts as a failed write.
  const bool closed = file->Close();
  // Only a complete download becomes a file; anything else leaves none.
  if (result.Status != platform::DownloadStatus::Done || !closed || result.Bytes == 0) RemoveFile(fileName);
  // The status is judged before the close result and the byte count, so a broken connection is
  // reported as such even if closing failed too.
  switch (result.Status) {
    case platform::DownloadStatus::Done:
      break;
    case platform::DownloadStatus::CannotStart:
      RaiseQuibError(TQuibMessage::InvalidWindowsCall, "InternetOpen");
    case platform::DownloadStatus::NoConnection:
      RaiseQuibError(TQuibMessage::InvalidWindowsCall, "InternetOpenURL", address);
    case platform::DownloadStatus::NotFound:
      RaiseQuibError(TQuibMessage::FileNotFound, address);
    case platform::DownloadStatus::Broken:
      RaiseQuibError(TQuibMessage::InvalidWindowsCall, "InternetReadFile", address);
    case platform::DownloadStatus::WriteFailed:
      RaiseQuibError(TQuibMessage::FileWriteError, fileName);
  }
  if (!closed) RaiseQuibError(TQuibMessage::FileWriteError, fileName);
  // A transfer that ends as Done with 0 bytes is reported like a missing address.
  if (result.Bytes == 0) RaiseQuibError(TQuibMessage::FileNotFound, address);
  AddTempFile(fileName);
  return fileName;
}

}  // namespace quib
