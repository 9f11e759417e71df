#pragma once
// Where a download goes: the extension its address gives and a file name of
// the temporary folder that no file has yet, made there at once so that no
// one else can take it between the choice and the writing.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quib {

// The extension of the address's last path part, with its dot (".jpg"),
// never from its query ("?") or fragment ("#"); empty when the part has
// none, or when it holds anything but letters and digits.
std::string UrlExtension(std::string_view aAddress);

// A file created for writing; closed when the object goes.
class TCreatedFile {
 public:
  TCreatedFile(std::string aName, int aFd) : FName(std::move(aName)), FFd(aFd) {}
  ~TCreatedFile() { Close(); }
  TCreatedFile(const TCreatedFile&) = delete;
  TCreatedFile& operator=(const TCreatedFile&) = delete;

  const std::string& Name() const { return FName; }
  int Fd() const { return FFd; }
  // False when the system reports that written data was lost.
  bool Close();

 private:
  std::string FName;
  int FFd;
};

// Creates aFolder/<aStem><n><aExtension> for the first n from 1 whose name
// no file (nor a link, even a broken one) has, exclusively; nullopt when
// none can be made (a folder that is missing or not writable).
std::optional<TCreatedFile> CreateNumberedFile(const std::filesystem::path& aFolder, std::string_view aStem,
                                               std::string_view aExtension);

}  // namespace quib
