// The platform's clipboard over QClipboard's mime data.

#include "platform/qt/QtClipboard.h"

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QStringList>
#include <algorithm>
#include <array>
#include <memory>

#include "platform/qt/QtTexts.h"

namespace platform {
namespace {

// The types a metafile is found under, EMF before WMF; the first of each
// pair is the one written.
const QStringList& MetafileTypes() {
  // SetMetafile picks its type by position, 0 for EMF and 2 for WMF, so a change of order here
  // must be matched there.
  static const QStringList types{QStringLiteral("image/x-emf"), QStringLiteral("image/emf"),
                                 QStringLiteral("image/x-wmf"), QStringLiteral("image/wmf")};
  return types;
}

const QMimeData* Content() { return QGuiApplication::clipboard()->mimeData(); }

// The first metafile type the content has, or an empty text.
QString MetafileTypeOf(const QMimeData& data) {
  // The list's order decides, not the order in which the content offers its types: content with
  // both WMF and EMF gives EMF.
  for (const QString& type : MetafileTypes()) {
    if (data.hasFormat(type)) return type;
  }
  return {};
}

// An EMF file starts with its header record (type 1) carrying " EMF" at
// byte 40.
bool IsEmf(std::span<const std::uint8_t> bytes) {
  constexpr std::array<std::uint8_t, 4> Signature{' ', 'E', 'M', 'F'};
  // The size test comes first because the signature takes up bytes 40 to 43, so 44 bytes are the
  // least that can be read. The record type is a little-endian 32-bit number, hence 1, 0, 0, 0.
  return bytes.size() >= 44 && bytes[0] == 1 && bytes[1] == 0 && bytes[2] == 0 && bytes[3] == 0 &&
         std::equal(Signature.begin(), Signature.end(), bytes.begin() + 40);
}

TColor ColorOf(QRgb rgb) {
  // QRgb has red in the high colour byte, TColor in the lowest: 0xFF112233 becomes 0x332211. The
  // alpha is dropped here and travels separately.
  return static_cast<TColor>(qRed(rgb)) | static_cast<TColor>(qGreen(rgb)) << 8 |
         static_cast<TColor>(qBlue(rgb)) << 16;
}

QRgb RgbOf(TColor colour, std::uint8_t alpha) {
  return qRgba(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
               static_cast<int>((colour >> 16) & 0xFF), alpha);
}

std::optional<TBitmap> BitmapOf(const QImage& picture) {
  // The size is checked before the conversion, so a picture that TBitmap does not allow costs no
  // second pixel buffer.
  if (picture.isNull() || !TBitmap::SizeAllowed(picture.width(), picture.height())) return std::nullopt;
  const bool alpha = picture.hasAlphaChannel();
  // Both formats store a pixel as one 32-bit QRgb, which the cast of the scan line below depends
  // on. ARGB32 is not premultiplied, so the colours of translucent pixels can be copied as they
  // are.
  const QImage pixels = picture.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  TBitmap bitmap(pixels.width(), pixels.height(), alpha ? TPixelFormat::pf32bit : TPixelFormat::pf24bit);
  for (int y = 0; y < pixels.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
    for (int x = 0; x < pixels.width(); ++x) {
      bitmap.SetPixel(x, y, ColorOf(row[x]), static_cast<std::uint8_t>(qAlpha(row[x])));
    }
  }
  return bitmap;
}

QImage ImageOf(const TBitmap& bitmap) {
  // The pixel format decides as in BitmapOf, in reverse: only pf32bit gives a picture with an
  // alpha channel.
  const bool alpha = bitmap.PixelFormat() == TPixelFormat::pf32bit;
  QImage picture(bitmap.Width(), bitmap.Height(), alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  for (int y = 0; y < bitmap.Height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
    for (int x = 0; x < bitmap.Width(); ++x) row[x] = RgbOf(bitmap.Pixel(x, y), bitmap.Alpha(x, y));
  }
  return picture;
}

// Hands new content to the clipboard, which owns it from then on.
void Replace(std::unique_ptr<QMimeData> data) { QGuiApplication::clipboard()->setMimeData(data.release()); }

}  // namespace

std::optional<std::u16string> QtClipboard::Text() const {
  const QMimeData* data = Content();
  if (data == nullptr || !data->hasText()) return std::nullopt;
  // Qt texts usually break lines with a bare line feed, so the breaks are converted for the
  // caller.
  return WithWindowsLineBreaks(data->text());
}

bool QtClipboard::HasFormat(TClipboardFormat aFormat) const {
  const QMimeData* data = Content();
  if (data == nullptr) return false;
  switch (aFormat) {
    case TClipboardFormat::Text:
      return data->hasText();
    case TClipboardFormat::Bitmap:
      return data->hasImage();
    case TClipboardFormat::MetafilePicture:
      return !MetafileTypeOf(*data).isEmpty();
  }
  // Reached only by a value outside the enumerators; with no default label, the compiler can warn
  // when a new format is not handled.
  return false;
}

std::optional<TBitmap> QtClipboard::Bitmap() const {
  const QMimeData* data = Content();
  if (data == nullptr || !data->hasImage()) return std::nullopt;
  // The cast gives a null image when the data does not convert to one, and BitmapOf turns that
  // into no bitmap. HasFormat can thus report a bitmap that cannot be had here.
  return BitmapOf(qvariant_cast<QImage>(data->imageData()));
}

std::optional<std::vector<std::uint8_t>> QtClipboard::Metafile() const {
  const QMimeData* data = Content();
  if (data == nullptr) return std::nullopt;
  const QString type = MetafileTypeOf(*data);
  if (type.isEmpty()) return std::nullopt;
  const QByteArray bytes = data->data(type);
  // Copied out, because the mime data belongs to the clipboard and may go when its content
  // changes.
  return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

void QtClipboard::SetText(std::u16string_view aText) { QGuiApplication::clipboard()->setText(ToQString(aText)); }

void QtClipboard::SetBitmap(const TBitmap& aBitmap) { QGuiApplication::clipboard()->setImage(ImageOf(aBitmap)); }

void QtClipboard::SetMetafile(std::span<const std::uint8_t> aBytes) {
  auto data = std::make_unique<QMimeData>();
  // Whatever lacks the EMF header is offered as WMF, without a check of its own.
  const QString type = IsEmf(aBytes) ? MetafileTypes()[0] : MetafileTypes()[2];
  // This QByteArray constructor copies the bytes, so the caller's buffer need not outlive the
  // call.
  data->setData(type, QByteArray(reinterpret_cast<const char*>(aBytes.data()), static_cast<qsizetype>(aBytes.size())));
  Replace(std::move(data));
}

void QtClipboard::Clear() { QGuiApplication::clipboard()->clear(); }

}  // namespace platform
