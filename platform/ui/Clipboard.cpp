// The headless clipboard and the process's current one.

#include "platform/ui/Clipboard.h"

namespace platform {
namespace {

// Returns a reference so that InstallClipboard can assign through it; null means that none is
// installed.
Clipboard*& Installed() {
  static Clipboard* installed = nullptr;
  return installed;
}

// Built on first use and kept until the process ends, so its content survives while another
// clipboard is installed.
HeadlessClipboard& ProcessClipboard() {
  static HeadlessClipboard clipboard;
  return clipboard;
}

}  // namespace

std::optional<std::u16string> HeadlessClipboard::Text() const { return FText; }

bool HeadlessClipboard::HasFormat(TClipboardFormat aFormat) const {
  switch (aFormat) {
    case TClipboardFormat::Text:
      return FText.has_value();
    case TClipboardFormat::Bitmap:
      return FBitmap.has_value();
    case TClipboardFormat::MetafilePicture:
      return FMetafile.has_value();
  }
  return false;
}

std::optional<TBitmap> HeadlessClipboard::Bitmap() const { return FBitmap; }

std::optional<std::vector<std::uint8_t>> HeadlessClipboard::Metafile() const { return FMetafile; }

void HeadlessClipboard::SetText(std::u16string_view aText) {
  // Clearing first keeps at most one of the three members filled, which is how each setter
  // replaces the whole content.
  Clear();
  FText = std::u16string(aText);
}

void HeadlessClipboard::SetBitmap(const TBitmap& aBitmap) {
  Clear();
  FBitmap = aBitmap;
}

void HeadlessClipboard::SetMetafile(std::span<const std::uint8_t> aBytes) {
  Clear();
  // An empty span still stores an empty vector, so HasFormat then answers true for a metafile.
  FMetafile.emplace(aBytes.begin(), aBytes.end());
}

void HeadlessClipboard::Clear() {
  FText.reset();
  FBitmap.reset();
  FMetafile.reset();
}

Clipboard& CurrentClipboard() {
  Clipboard* installed = Installed();
  return installed != nullptr ? *installed : ProcessClipboard();
}

Clipboard* InstallClipboard(Clipboard* clipboard) {
  // Read before the overwrite; it is null if none was installed, and passing that null back later
  // restores the headless fallback.
  Clipboard* previous = Installed();
  Installed() = clipboard;
  return previous;
}

}  // namespace platform
