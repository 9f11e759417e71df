#pragma once
// The clipboard of the running Qt application as the platform's clipboard:
// texts as Qt's text, pictures as its image, metafiles as EMF or WMF bytes
// under their image types, so that other programs of the desktop exchange
// them too.

#include "platform/ui/Clipboard.h"

namespace platform {

class QtClipboard : public Clipboard {
 public:
  // Texts come with CR LF line ends.
  std::optional<std::u16string> Text() const override;
  bool HasFormat(TClipboardFormat aFormat) const override;
  // 32-bit with its alpha for a picture that has one, else 24-bit.
  std::optional<TBitmap> Bitmap() const override;
  std::optional<std::vector<std::uint8_t>> Metafile() const override;
  void SetText(std::u16string_view aText) override;
  void SetBitmap(const TBitmap& aBitmap) override;
  // Offered as "image/x-emf" when the bytes are an EMF file, else as
  // "image/x-wmf".
  void SetMetafile(std::span<const std::uint8_t> aBytes) override;
  void Clear() override;
};

}  // namespace platform
