// Following a link of the shown document: page actions, page numbers,
// named locations, and files or addresses handed to the desktop.

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <string>

#include "docengine/core/resources/QuibLocation.h"
#include "docengine/core/text/AnsiText.h"
#include "docengine/core/text/NumberText.h"
#include "docengine/core/text/TextCase.h"
#include "docengine/core/text/TextUtils.h"
#include "docengine/devices/Tovrel.h"
#include "docengine/viewer/DisplayCanvas.h"
#include "docengine/viewer/Displayer.h"
#include "platform/system/Shell.h"

namespace quib {
namespace {

// The link that names a page: "PAGE " and its number.
constexpr std::u16string_view PagePrefix = u"PAGE ";
constexpr std::size_t MaxPageNumberText = 255;

// Kinds of files that run code when the desktop opens them. A document
// opens documents; it never starts a program.
constexpr std::array<std::string_view, 12> LauncherExtensions = {
    ".desktop", ".sh", ".bash", ".run", ".appimage", ".bin", ".exe", ".com", ".bat", ".cmd", ".msi", ".jar"};

std::u16string Trimmed(std::u16string_view aText) {
  const auto blank = [](char16_t c) { return c <= u' '; };
  while (!aText.empty() && blank(aText.front())) aText.remove_prefix(1);
  while (!aText.empty() && blank(aText.back())) aText.remove_suffix(1);
  return std::u16string(aText);
}

// A file whose opening would start a program: any execute permission, or
// an extension of the launcher kinds (letter case aside).
bool IsExecutableFile(const std::filesystem::path& aPath) {
  std::error_code error;
  const std::filesystem::perms permissions = std::filesystem::status(aPath, error).permissions();
  if (error) return true;
  using std::filesystem::perms;
  if ((permissions & (perms::owner_exec | perms::group_exec | perms::others_exec)) != perms::none) return true;
  std::string extension = aPath.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return std::find(LauncherExtensions.begin(), LauncherExtensions.end(), extension) != LauncherExtensions.end();
}

}  // namespace

void TDisplayCanvas::ActivateLink(std::u16string_view aLink) {
  TTovrel& tovrel = GetTovrel();
  const std::size_t bar = aLink.find(u'|');
  const std::u16string target = Trimmed(aLink.substr(0, bar));
  if (bar != std::u16string_view::npos) {
    const std::u16string fit = Trimmed(aLink.substr(bar + 1));
    if (!fit.empty()) tovrel.SetDisplayFitMode(FitModeFromWord(fit));
  }

  const std::u16string action = UpperCase(aLink);
  if (action == u"NEXTPAGE") {
    SetDisplayPageNumber(FDisplayPageNumber + 1);
    return;
  }
  if (action == u"PREVPAGE") {
    SetDisplayPageNumber(std::max(1, FDisplayPageNumber - 1));
    return;
  }
  if (action == u"FIRSTPAGE") {
    SetDisplayPageNumber(1);
    return;
  }
  if (action == u"LASTPAGE") {
    SetDisplayPageNumber(NoPageShown);
    return;
  }

  // Only a page of the document: the history steps and closing are the
  // viewer's own, never a link's.
  if (UpperCase(std::u16string_view(target).substr(0, PagePrefix.size())) == PagePrefix) {
    std::int32_t page = 0;
    const std::u16string_view number = std::u16string_view(target).substr(PagePrefix.size(), MaxPageNumberText);
    if (TryStringToInt(number, page) && page >= 1) {
      SetDisplayPageNumber(page);
      return;
    }
  }

  if (const TQuibLocation* location = FindNamedResource<TQuibLocation>(target); location != nullptr) {
    SetDisplayPageNumber(location->PageNumber());
    if (TDisplayer* displayer = Displayer(); displayer != nullptr && CurrentPage() != nullptr) {
      displayer->ScrollTo(location->X(), location->Y(), false);
    }
    return;
  }

  // The fit word is no part of a file's or an address's name.
  if (IsUrl(target) || IsExistingFile(target)) OpenWithShell(target);
}

void TDisplayCanvas::OpenWithShell(std::u16string_view aTarget) const {
  if (IsUrl(aTarget)) {
    platform::CurrentShell().OpenDocument(UnicodeToUtf8(aTarget));
    return;
  }
  // A relative name is where a reader of the output file looks for it.
  std::filesystem::path path(UnicodeToUtf8(aTarget));
  if (path.is_relative()) {
    const TTovrel& tovrel = GetTovrel();
    const std::string& output = tovrel.OutputFileName().empty() ? tovrel.FileName() : tovrel.OutputFileName();
    path = std::filesystem::path(output).parent_path() / path;
  }
  if (IsExecutableFile(path)) return;
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  platform::CurrentShell().OpenDocument((error ? path : absolute).string());
}

}  // namespace quib
