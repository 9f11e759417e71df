#pragma once
// The clipboard as the engine and the program use it: it holds a text, a
// picture as a bitmap, or a metafile, each put there as the whole new
// content, and answers which of them it holds by the platform's format
// numbers. The program installs its Qt implementation at start; tests and
// command-line tools use the headless one, which keeps the content in the
// process.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/images/Bitmap.h"

namespace platform {

// Formats by the platform's clipboard numbers.
enum class TClipboardFormat : std::uint16_t { Text = 1, Bitmap = 2, MetafilePicture = 3 };

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  // The text the clipboard holds; nothing when it holds no text.
  virtual std::optional<std::u16string> Text() const = 0;
  // Whether the clipboard holds the format, without fetching it.
  virtual bool HasFormat(TClipboardFormat aFormat) const = 0;
  // The picture the clipboard holds; nothing when it holds none.
  virtual std::optional<TBitmap> Bitmap() const = 0;
  // The metafile the clipboard holds, as the bytes of an EMF file or of a
  // Windows metafile; nothing when it holds none.
  virtual std::optional<std::vector<std::uint8_t>> Metafile() const = 0;
  // Each replaces whatever the clipboard held.
  virtual void SetText(std::u16string_view aText) = 0;
  virtual void SetBitmap(const TBitmap& aBitmap) = 0;
  virtual void SetMetafile(std::span<const std::uint8_t> aBytes) = 0;
  virtual void Clear() = 0;
};

// The content kept in the process, one item at a time.
class HeadlessClipboard : public Clipboard {
 public:
  std::optional<std::u16string> Text() const override;
  bool HasFormat(TClipboardFormat aFormat) const override;
  std::optional<TBitmap> Bitmap() const override;
  std::optional<std::vector<std::uint8_t>> Metafile() const override;
  void SetText(std::u16string_view aText) override;
  void SetBitmap(const TBitmap& aBitmap) override;
  void SetMetafile(std::span<const std::uint8_t> aBytes) override;
  void Clear() override;

 private:
  std::optional<std::u16string> FText;
  std::optional<TBitmap> FBitmap;
  std::optional<std::vector<std::uint8_t>> FMetafile;
};

// The process-wide clipboard. Until one is installed this is a headless
// one of the process.
Clipboard& CurrentClipboard();

// Makes `clipboard` current (not owned; it must outlive its installation)
// and returns the one it replaces; nullptr goes back to the headless one.
Clipboard* InstallClipboard(Clipboard* clipboard);

// Installs a clipboard for the lifetime of the guard, then restores the one
// that was current before.
class ScopedClipboard {
 public:
  explicit ScopedClipboard(Clipboard& clipboard) : previous_(InstallClipboard(&clipboard)) {}
  ~ScopedClipboard() { InstallClipboard(previous_); }
  ScopedClipboard(const ScopedClipboard&) = delete;
  ScopedClipboard& operator=(const ScopedClipboard&) = delete;

 private:
  Clipboard* previous_;
};

}  // namespace platform
