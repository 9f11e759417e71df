// Image resources: their shared data and graphic, the choice of their PDF
// encoding, the encoding of their pixels and the writing of the image
// XObject.

#include "docengine/content/images/ImageResources.h"

#include <cstddef>
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "docengine/content/images/Image.h"
#include "docengine/content/images/ImageMetafile.h"
#include "docengine/core/document/Quib.h"
#include "docengine/core/environment/CompanionLibraries.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/streams/QuibCompressionStream.h"
#include "docengine/core/text/AnsiText.h"
#include "docengine/pdf/PdfCanvas.h"

namespace quib {
namespace {

using platform::TPixelFormat;
using enum TCompressionScheme;

// JPEG qualities the automatic choice takes under each policy.
constexpr std::int32_t AutoJpegQuality = 90;
// The JPEG resource also takes this value under cpHigh, in place of the file's own quality.
constexpr std::int32_t HighCompressionJpegQuality = 50;

// Only the element type changes; the result is a view that lasts no longer than the bytes behind
// it.
std::span<const std::byte> AsBytes(std::span<const std::uint8_t> aBytes) { return std::as_bytes(aBytes); }

TQuibMemoryStream StreamOf(std::span<const std::uint8_t> aBytes) {
  TQuibMemoryStream stream;
  stream.Write(AsBytes(aBytes));
  return stream;
}

std::int32_t AutoJpegQualityFor(TCompressionPolicy aPolicy) {
  return aPolicy == TCompressionPolicy::cpHigh ? HighCompressionJpegQuality : AutoJpegQuality;
}

// The pixel rows as the image stream holds them without a filter of its
// own (csNone, csZlib, csLZW): palette indices when aPalette is given,
// else colour components; the alpha bytes of a 32-bit bitmap go to aMask
// when it is given.
std::vector<std::uint8_t> PixelRows(const platform::TBitmap& aBitmap, int aBits, int aComponents,
                                    std::span<const platform::TColor> aPalette, std::vector<std::uint8_t>* aMask) {
  std::vector<std::uint8_t> out;
  const int width = aBitmap.Width();
  for (int y = 0; y < aBitmap.Height(); ++y) {
    const std::span<const std::uint8_t> line = aBitmap.ScanLine(y);
    if (!aPalette.empty()) {
      // Palette indices as the scan line holds them, most significant first.
      const auto bytes = (static_cast<std::size_t>(width) * static_cast<std::size_t>(aBits) + 7) / 8;
      // The row is cut to its used bytes, so any alignment padding in the scan line stays out: 5
      // pixels of 4 bits need (20 + 7) / 8 = 3 bytes.
      out.insert(out.end(), line.begin(), line.begin() + static_cast<std::ptrdiff_t>(bytes));
    } else if (aBits == 1 && aComponents == 1) {
      // A grey image of one bit draws 0 as black: a bitmap whose palette
      // starts with white has its bits turned over.
      const auto bytes = static_cast<std::size_t>((width + 7) / 8);
      // A bitmap without a palette keeps its bits. With white first, 11110000 goes out as
      // 00001111; unused bits at the end of the row are turned over too, but lie outside the
      // image's width.
      const bool whiteFirst = !aBitmap.Palette().empty() && aBitmap.Palette()[0] != platform::clBlack;
      for (std::size_t i = 0; i < bytes; ++i) out.push_back(whiteFirst ? static_cast<std::uint8_t>(~line[i]) : line[i]);
    } else if (aBits <= 4) {
      std::uint32_t acc = 0;
      int filled = 0;
      // Keeps the top aBits of each component and packs them from the most significant end. With 4
      // bits, red AB and green CD give A and C, so the byte AC; blue waits for the next pixel's
      // red. The test for exactly 8 holds because 2 and 4 both divide 8.
      const auto put = [&](std::uint32_t value) {
        acc = acc << aBits | value >> (8 - aBits);
        filled += aBits;
        if (filled == 8) {
          out.push_back(static_cast<std::uint8_t>(acc));
          acc = 0;
          filled = 0;
        }
      };
      for (int x = 0; x < width; ++x) {
        const platform::TColor c = aBitmap.Pixel(x, y);
        put(c & 0xFF);
        if (aComponents == 3) {
          put((c >> 8) & 0xFF);
          put((c >> 16) & 0xFF);
        }
      }
      // Each row of a PDF image starts on a byte boundary, so a part-filled byte is padded with
      // zero bits. One RGB pixel of 4 bits has 12 bits: the last 4 move up to the high half of a
      // second byte.
      if (filled > 0) out.push_back(static_cast<std::uint8_t>(acc << (8 - filled)));
    } else if (aComponents == 1) {
      // The low byte of a colour is its red, which stands for the grey value as long as the three
      // components are equal.
      for (int x = 0; x < width; ++x) out.push_back(static_cast<std::uint8_t>(aBitmap.Pixel(x, y) & 0xFF));
    } else {
      for (int x = 0; x < width; ++x) {
        const platform::TColor c = aBitmap.Pixel(x, y);
        out.push_back(static_cast<std::uint8_t>(c & 0xFF));
        out.push_back(static_cast<std::uint8_t>((c >> 8) & 0xFF));
        out.push_back(static_cast<std::uint8_t>((c >> 16) & 0xFF));
        // One alpha byte is added for each pixel in the same order as the colours, so the mask has
        // the image's own width and height and no row padding.
        if (aMask != nullptr && aBitmap.PixelFormat() == TPixelFormat::pf32bit) aMask->push_back(aBitmap.Alpha(x, y));
      }
    }
  }
  return out;
}

// The alpha byte of every pixel, row by row, for the encodings that do not
// go through PixelRows.
std::vector<std::uint8_t> AlphaBytes(const platform::TBitmap& aBitmap) {
  // Only a 32-bit bitmap has alpha bytes to read, so the caller must have made the bitmap in that
  // format; EncodePdfData asks for them only when the alpha flag is set.
  if (aBitmap.PixelFormat() != TPixelFormat::pf32bit) {
    RaiseQuibError(TQuibMessage::InternalError, "TQuibImageResource.SavePdfBitmapMaskToStream");
  }
  std::vector<std::uint8_t> alpha;
  alpha.reserve(static_cast<std::size_t>(aBitmap.Width()) * static_cast<std::size_t>(aBitmap.Height()));
  for (int y = 0; y < aBitmap.Height(); ++y) {
    for (int x = 0; x < aBitmap.Width(); ++x) alpha.push_back(aBitmap.Alpha(x, y));
  }
  return alpha;
}

// A compression of the codec library over a context that is ended in
// every case; "055" when the library refuses the context or the data.
template <class TCompress>
std::vector<std::uint8_t> CompressWithQuibLib(TCompress aCompress) {
  // The callable gets the library, the context and the output record, and returns zero for
  // failure. It runs between init and end, so the schemes share one handling of the context and
  // the buffer.
  const TQuibLibEntries& lib = LoadQuibLib();
  QuibCompressContext* context = lib.QuibLib_CompressInit();
  if (context == nullptr) RaiseQuibError(TQuibMessage::CompressionError);
  QuibOutBytes compressed{};
  const QuibBool done = aCompress(lib, context, &compressed);
  lib.QuibLib_CompressEnd(context);
  std::vector<std::uint8_t> result;
  // The library's buffer is copied into a vector and then released with free. The error is raised
  // only after both the context and the buffer are gone, so a failure leaks neither. Success
  // without data gives an empty result.
  if (done != 0 && compressed.Data != nullptr) result.assign(compressed.Data, compressed.Data + compressed.Size);
  std::free(compressed.Data);
  if (done == 0) RaiseQuibError(TQuibMessage::CompressionError);
  return result;
}

// The palette as the lookup string of an indexed colour space: red, green
// and blue of each entry in hexadecimal.
std::string PaletteHex(std::span<const platform::TColor> aPalette) {
  static constexpr char Digits[] = "0123456789ABCDEF";
  std::string hex;
  hex.reserve(aPalette.size() * 6);
  for (const platform::TColor colour : aPalette) {
    // A colour keeps red in its lowest byte, so going up by 8 bits gives the red, green, blue
    // order that PDF expects: 0x0000FF, pure red, becomes FF0000.
    for (int shift = 0; shift < 24; shift += 8) {
      const auto value = static_cast<unsigned>((colour >> shift) & 0xFF);
      hex.push_back(Digits[value >> 4]);
      hex.push_back(Digits[value & 0xF]);
    }
  }
  return hex;
}

// An empty name, as for csNone, tells SaveToPdf to leave the filter entry out. The names must
// agree with what EncodePdfData puts into the code stream.
std::string_view FilterName(TCompressionScheme aScheme) {
  switch (aScheme) {
    case csZlib:
      return "/FlateDecode";
    case csLZW:
      return "/LZWDecode";
    case csJpeg:
      return "/DCTDecode";
    case csJpeg2000:
      return "/JPXDecode";
    case csCCITT:
      return "/CCITTFaxDecode";
    default:
      return {};
  }
}

}  // namespace

// ---- The shared graphic -----------------------------------------------------------------

TQuibCustomImageResource::TQuibCustomImageResource(TQuibCustomImage& aOriginalObject,
                                                   std::unique_ptr<TGraphic> aGraphic, TQuibMemoryStream aDataStream)
    : TQuibResource(aOriginalObject.Quib(), aOriginalObject.GetDescription(), std::move(aDataStream)),
      FGraphic(std::move(aGraphic)) {
  // A resource made from data alone keeps a pixel size of 0 by 0 here; Activate rebuilds the
  // graphic but does not set the size.
  if (FGraphic != nullptr) {
    FPixelWidth = FGraphic->Width();
    FPixelHeight = FGraphic->Height();
  }
}

void TQuibCustomImageResource::WriteHeader(TQuibMemoryStream& aStream) const {
  TQuibResource::WriteHeader(aStream);
  aStream.WriteByte(static_cast<std::uint8_t>(GraphicType()));
}

// Gives null in three cases: no graphic class for the kind, no data, or bytes the graphic refuses.
// It raises nothing for them itself; Activate turns the null into an error.
std::unique_ptr<TGraphic> TQuibCustomImageResource::MakeGraphic() const {
  std::unique_ptr<TGraphic> graphic = NewGraphic(GraphicType());
  const std::span<const std::byte> data = DataStream().Memory();
  if (graphic == nullptr || data.empty()) return nullptr;
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(data.data()), data.size());
  if (!graphic->LoadFromBytes(bytes)) return nullptr;
  return graphic;
}

// Can be called repeatedly, since a graphic already there is kept. Without data it returns quietly
// and Graphic() stays null, so callers still have to test it.
void TQuibCustomImageResource::Activate() {
  if (FGraphic != nullptr || DataStream().Size() == 0) return;
  FGraphic = MakeGraphic();
  if (FGraphic == nullptr) RaiseQuibError(TQuibMessage::ImageFormatNotSupported, UnicodeToUtf8(ResID()));
}

bool TQuibCustomImageResource::SuitableFor(bool HasAlpha, const TQuibMemoryStream& aSourceStream) const {
  const std::span<const std::byte> own = DataStream().Memory();
  const std::span<const std::byte> other = aSourceStream.Memory();
  // The sizes are compared first, which keeps std::equal from reading past the end of the other
  // stream. The alpha flag counts as well, because it decides whether a soft mask is written.
  return own.size() == other.size() && std::equal(own.begin(), own.end(), other.begin()) &&
         FHasAlphaChannel == HasAlpha;
}

// ---- Raster images: encoding and PDF --------------------------------------------------

TQuibImageResource::TQuibImageResource(TQuibCustomImage& aOriginalObject, std::unique_ptr<TGraphic> aGraphic,
                                       TQuibMemoryStream aDataStream)
    : TQuibCustomImageResource(aOriginalObject, std::move(aGraphic), std::move(aDataStream)) {
  // Other kinds of image objects keep the defaults, csAuto with parameter 0, and so leave the
  // choice to ChooseImageCompression.
  if (const auto* image = dynamic_cast<const TQuibImage*>(&aOriginalObject)) {
    FCompressionScheme = image->CompressionScheme();
    FCompressionParam = image->CompressionParam();
  }
}

// Replaces csAuto by a real scheme or checks the one that was asked for. Grey and colour images
// have separate rules. It must run before EncodePdfData, which treats a scheme still at csAuto as
// an internal error.
void TQuibImageResource::ChooseImageCompression() {
  const TCompressionPolicy policy = Quib().CompressionPolicy();
  const auto refuse = [] { RaiseQuibError(TQuibMessage::InvalidCompression); };
  if (FNumberOfComponents == 1) {
    switch (FCompressionScheme) {
      case csAuto:
        if (FBitsPerComponent == 1) {
          SetCompression(csCCITT, 0);
        } else {
          SetCompression(csJpeg, AutoJpegQualityFor(policy));
        }
        break;
      case csNone:
      case csZlib:
      case csLZW:
      case csCCITT:
        // These schemes take grey only at one bit, and they have no parameter. A grey image of 8
        // bits under csZlib is therefore refused, while the same image under csJpeg is accepted.
        if (FBitsPerComponent != 1 || FCompressionParam != 0) refuse();
        break;
      case csJpeg:
        break;
      case csJpeg2000:
        refuse();
    }
  } else {
    switch (FCompressionScheme) {
      case csAuto:
        // Two bits per component stand for a 16-colour bitmap, which is kept lossless. A
        // 256-colour bitmap has 4 here and goes to JPEG like true colour.
        if (FBitsPerComponent == 2) {
          SetCompression(csZlib, 0);
        } else {
          SetCompression(csJpeg, AutoJpegQualityFor(policy));
        }
        break;
      case csNone:
      case csZlib:
      case csLZW:
        if (FCompressionParam != 0) refuse();
        break;
      case csJpeg:
      case csJpeg2000:
        break;
      case csCCITT:
        refuse();
    }
  }
  // JPEG codes are made from full 8-bit components. Setting this now also makes MakeOwnPdfBitmap
  // pick a 24-bit or 32-bit bitmap in place of a palette format.
  if (FCompressionScheme == csJpeg || FCompressionScheme == csJpeg2000) FBitsPerComponent = 8;
}

platform::TBitmap TQuibImageResource::MakeOwnPdfBitmap() const {
  TGraphic* graphic = Graphic();
  if (graphic == nullptr) RaiseQuibError(TQuibMessage::InternalError, "TQuibImageResource.EncodePdfData");
  TPixelFormat format = TPixelFormat::pf24bit;
  // Maps bits per component to the nearest format by bits per pixel: 2 becomes 16 colours, 4
  // becomes 256 colours, and 8 becomes true colour, with room for alpha when the flag is set.
  switch (FBitsPerComponent) {
    case 1:
      format = TPixelFormat::pf1bit;
      break;
    case 2:
      format = TPixelFormat::pf4bit;
      break;
    case 4:
      format = TPixelFormat::pf8bit;
      break;
    case 8:
      format = HasAlphaChannel() ? TPixelFormat::pf32bit : TPixelFormat::pf24bit;
      break;
    default:
      RaiseQuibError(TQuibMessage::InternalError, "TQuibImageResource_Bitmap.CreateGraphic");
  }
  platform::TBitmap pixels = graphic->Pixels();
  // An indexed bitmap of the same depth keeps its own palette.
  if (pixels.PixelFormat() == format) return pixels;
  return pixels.Converted(format);
}

bool TQuibImageResource::CreatePdfBitmap(platform::TBitmap& aPdfBitmap) {
  aPdfBitmap = MakeOwnPdfBitmap();
  return true;
}

// Works in order: rebuild the graphic, get a bitmap, turn it into code by the scheme, then store
// the code and the deflated mask. The size of FPdfCode marks the work as done, so later calls
// leave the stored code alone.
void TQuibImageResource::EncodePdfData() {
  if (FPdfCode.Size() != 0) return;
  // Deactivate may have freed the graphic since the resource was made, and CreatePdfBitmap reads
  // it.
  Activate();
  platform::TBitmap bitmap;
  CreatePdfBitmap(bitmap);
  if (bitmap.Empty()) RaiseQuibError(TQuibMessage::ImageFormatNotSupported, UnicodeToUtf8(ResID()));
  std::vector<std::uint8_t> mask;
  // A null target means no alpha is wanted; the same pointer later decides whether a mask stream
  // is written.
  std::vector<std::uint8_t>* maskTarget = HasAlphaChannel() ? &mask : nullptr;
  std::vector<std::uint8_t> code;
  switch (FCompressionScheme) {
    case csAuto:
      RaiseQuibError(TQuibMessage::InternalError, "TQuibImageResource.EncodePdfData");
    case csNone:
    // Both schemes start from the same plain rows; csZlib deflates them further down, when they
    // are stored.
    case csZlib:
      code = PixelRows(bitmap, FBitsPerComponent, FNumberOfComponents, FPalette, maskTarget);
      break;
    case csLZW: {
      const std::vector<std::uint8_t> rows = PixelRows(bitmap, FBitsPerComponent, FNumberOfComponents, FPalette, maskTarget);
      code = CompressWithQuibLib([&](const TQuibLibEntries& lib, QuibCompressContext* context, QuibOutBytes* out) {
        return lib.QuibLib_Compress_LZW(context, QuibBytes{rows.data(), rows.size()}, out);
      });
      break;
    }
    case csJpeg: {
      TJPEGImage jpeg;
      if (!jpeg.AssignBitmap(bitmap, FCompressionParam, FNumberOfComponents == 1)) {
        RaiseQuibError(TQuibMessage::ImageFormatNotSupported, UnicodeToUtf8(ResID()));
      }
      code = jpeg.SaveToBytes();
      // The JPEG code has no place for alpha, so it is read separately from the bitmap. With the
      // flag set and 8 bits per component, MakeOwnPdfBitmap gives the 32-bit format AlphaBytes
      // requires.
      if (maskTarget != nullptr) mask = AlphaBytes(bitmap);
      break;
    }
    case csJpeg2000:
    case csCCITT: {
      // The library gets a whole BMP file, headers included, for these two schemes, unlike LZW,
      // which gets bare rows.
      const std::vector<std::uint8_t> bmp = bitmap.ToBmp();
      code = CompressWithQuibLib([&](const TQuibLibEntries& lib, QuibCompressContext* context, QuibOutBytes* out) {
        const QuibBytes in{bmp.data(), bmp.size()};
        return FCompressionScheme == csCCITT ? lib.QuibLib_Compress_CCITT_G4(context, in, out)
                                             : lib.QuibLib_Compress_Jpeg2000(context, in, FCompressionParam, out);
      });
      if (maskTarget != nullptr) mask = AlphaBytes(bitmap);
      break;
    }
  }
  // Only csZlib still needs compressing here. For the other schemes the bytes are already final,
  // and deflating them would not match the filter name SaveToPdf writes.
  if (FCompressionScheme == csZlib) {
    TQuibCompressionStream deflate(TCompressionLevel::clDefault, FPdfCode);
    deflate.Write(AsBytes(code));
    deflate.Finish();
  } else {
    FPdfCode.Write(AsBytes(code));
  }
  // The mask is deflated whatever the image's own scheme is, which is why SaveToPdf gives it a
  // fixed /FlateDecode filter.
  if (maskTarget != nullptr) {
    TQuibCompressionStream deflate(TCompressionLevel::clDefault, FPdfMaskCode);
    deflate.Write(AsBytes(mask));
    deflate.Finish();
  }
}

void TQuibImageResource::SaveToPdf() {
  // An image that was never encoded has nothing to write, and one that already has an object
  // number is in the file. EncodePdfData must therefore come first, and a repeated call adds no
  // second object.
  if (FPdfCode.Size() == 0 || PdfObjNo() != 0) return;
  TQuibResource::SaveToPdf();
  auto* canvas = dynamic_cast<TPdfCanvas*>(&Canvas());
  if (canvas == nullptr) RaiseQuibError(TQuibMessage::InternalError, "TQuibResource.SaveToPdf");
  const std::string width = std::to_string(PixelWidth());
  const std::string height = std::to_string(PixelHeight());
  if (HasAlphaChannel()) {
    // The mask is a separate grey image of 8 bits and the same size. It is written first because
    // the image's /SMask entry needs its object number.
    FAlphaMaskObjNo = canvas->BeginObject();
    canvas->EmitLine("/Subtype/Image");
    canvas->EmitLine("/Width " + width);
    canvas->EmitLine("/Height " + height);
    canvas->EmitLine("/ColorSpace/DeviceGray");
    canvas->EmitLine("/BitsPerComponent 8");
    canvas->EmitLine("/Filter/FlateDecode");
    canvas->WriteStreamObject(FPdfMaskCode, FAlphaMaskObjNo, false);
  }
  const std::int32_t objNo = canvas->BeginObject();
  SetPdfObjNo(objNo);
  canvas->EmitLine("/Type/XObject");
  canvas->EmitLine("/Subtype/Image");
  canvas->EmitLine("/Width " + width);
  canvas->EmitLine("/Height " + height);
  // PDF/A refers to the document's sRGB colour space object, so the colours do not depend on the
  // output device.
  const std::string rgb = Quib().PDF_A() ? ObjRef(canvas->SrgbColorSpaceObjNo()) : "/DeviceRGB";
  // The palette is tested first because SetIndexed leaves the component count as it was; such an
  // image may still say 3 although it stores one index per pixel. The space is given its highest
  // index, so 16 colours are announced as 15.
  if (!FPalette.empty()) {
    canvas->EmitLine("/ColorSpace[/Indexed" + rgb + " " + std::to_string(FPalette.size() - 1) + "<" +
                     PaletteHex(FPalette) + ">]");
  } else if (FNumberOfComponents == 1) {
    canvas->EmitLine("/ColorSpace/DeviceGray");
  } else if (FNumberOfComponents == 4) {
    canvas->EmitLine("/ColorSpace/DeviceCMYK");
    // The reversed ranges map a stored 255 to no ink and 0 to full ink, which undoes the inversion
    // without touching the JPEG bytes.
    if (FInvertedInks) canvas->EmitLine("/Decode[1 0 1 0 1 0 1 0]");
  } else {
    canvas->EmitLine("/ColorSpace" + std::string(Quib().PDF_A() ? " " : "") + rgb);
  }
  canvas->EmitLine("/BitsPerComponent " + std::to_string(FBitsPerComponent));
  if (HasAlphaChannel()) canvas->EmitLine("/SMask " + ObjRef(FAlphaMaskObjNo));
  if (const std::string_view filter = FilterName(FCompressionScheme); !filter.empty()) {
    canvas->EmitLine("/Filter" + std::string(filter));
  }
  // A K of -1 means pure two-dimensional Group 4 coding. The decoder is told not to expect an
  // end-of-block code, so it relies on Columns and Rows to know the extent of the data.
  if (FCompressionScheme == csCCITT) {
    canvas->EmitLine("/DecodeParms<<");
    canvas->EmitLine("/K -1");
    canvas->EmitLine("/Columns " + width);
    canvas->EmitLine("/Rows " + height);
    canvas->EmitLine("/BlackIs1 true");
    canvas->EmitLine("/EndOfBlock false");
    canvas->EmitLine(">>");
  }
  canvas->WriteStreamObject(FPdfCode, objNo, false);
}

// ---- The kinds ----------------------------------------------------------------------------

TQuibImageResource_Bitmap::TQuibImageResource_Bitmap(TQuibCustomImage& aOriginalObject,
                                                     std::unique_ptr<TGraphic> aGraphic,
                                                     TQuibMemoryStream aDataStream)
    : TQuibImageResource(aOriginalObject, std::move(aGraphic), std::move(aDataStream)) {
  const auto* bitmap = dynamic_cast<const TBitmap*>(Graphic());
  // Without a bitmap the base values stay: 3 components of 8 bits.
  if (bitmap == nullptr) return;
  std::uint8_t bits = 8;
  // Bits are counted per colour component, not per pixel, so a 16-colour bitmap gets 2 and a
  // 256-colour one gets 4. ChooseImageCompression bases its automatic choice on these numbers.
  switch (bitmap->PixelFormat()) {
    case TPixelFormat::pf1bit:
      bits = 1;
      break;
    case TPixelFormat::pf4bit:
      bits = 2;
      break;
    case TPixelFormat::pf8bit:
      bits = 4;
      break;
    default:
      break;
  }
  SetComponents(bitmap->Monochrome() ? 1 : 3, bits);
}

void TQuibImageResource_Bitmap::ChooseImageCompression() {
  // The base rule runs first because it replaces csAuto, and the scheme read below must be the
  // final one. A 16-colour bitmap on automatic has 2 bits, becomes csZlib there, and so qualifies
  // for its palette here.
  TQuibImageResource::ChooseImageCompression();
  const auto* bitmap = dynamic_cast<const TBitmap*>(Graphic());
  const TCompressionScheme scheme = CompressionScheme();
  if (bitmap == nullptr || HasAlphaChannel() || (scheme != csNone && scheme != csZlib && scheme != csLZW)) return;
  const TPixelFormat format = bitmap->PixelFormat();
  // Components cut to 2 or 4 bits would shift most colours of a palette;
  // its indices keep them all. Black and white stays grey at one bit.
  if (format == TPixelFormat::pf4bit || format == TPixelFormat::pf8bit ||
      (format == TPixelFormat::pf1bit && !bitmap->Monochrome())) {
    // From here the bits are those of a whole index: 4 for 16 colours, where the constructor had
    // set 2. MakeOwnPdfBitmap would read that 4 as a 256-colour format, so CreatePdfBitmap has to
    // pass such a bitmap on unconverted.
    SetIndexed(bitmap->Bitmap().Palette(), static_cast<std::uint8_t>(platform::BitsPerPixel(format)));
  }
}

bool TQuibImageResource_Bitmap::CreatePdfBitmap(platform::TBitmap& aPdfBitmap) {
  const auto* bitmap = dynamic_cast<const TBitmap*>(Graphic());
  if (bitmap == nullptr) RaiseQuibError(TQuibMessage::InternalError, "TQuibImageResource.EncodePdfData");
  bool own = false;
  switch (bitmap->PixelFormat()) {
    case TPixelFormat::pf1bit:
    case TPixelFormat::pf24bit:
      // True colour with the alpha flag set needs a 32-bit bitmap, since a 24-bit one has no alpha
      // bytes to give to the mask.
      own = HasAlphaChannel();
      break;
    case TPixelFormat::pf4bit:
    case TPixelFormat::pf8bit:
      // For JPEG the bits are 8 by now, so the palette picture is converted to true colour before
      // it is encoded.
      own = HasAlphaChannel() || CompressionScheme() == csJpeg;
      break;
    case TPixelFormat::pf32bit:
      own = false;
      break;
  }
  if (own) return TQuibImageResource::CreatePdfBitmap(aPdfBitmap);
  aPdfBitmap = bitmap->Bitmap();
  return false;
}

TQuibImageResource_Jpeg::TQuibImageResource_Jpeg(TQuibCustomImage& aOriginalObject,
                                                 std::unique_ptr<TGraphic> aGraphic, TQuibMemoryStream aDataStream)
    : TQuibImageResource(aOriginalObject, std::move(aGraphic), std::move(aDataStream)) {
  auto* jpeg = dynamic_cast<TJPEGImage*>(Graphic());
  if (jpeg == nullptr) return;
  if (Quib().PDF_A() && (jpeg->Grayscale() || jpeg->Cmyk())) {
    // PDF/A images here are colour images of the sRGB space.
    const platform::TBitmap pixels = jpeg->Pixels();
    if (pixels.Empty() || !jpeg->AssignBitmap(pixels, jpeg->CompressionQuality(), false)) {
      RaiseQuibError(TQuibMessage::ImageFormatNotSupported, UnicodeToUtf8(ContextDescription()));
    }
    // The data must follow the converted picture, because EncodePdfData may copy these bytes
    // straight into the PDF file.
    DataStream() = StreamOf(jpeg->SaveToBytes());
  }
  // Read after the possible conversion, so the quality and the ink flags describe the bytes now
  // held as data.
  FNativeCompressionQuality = jpeg->CompressionQuality();
  FCmyk = jpeg->Cmyk();
  FInvertedInks = jpeg->InvertedInks();
  // Encoded again, a CMYK picture goes out as the colours it decodes to.
  SetComponents(jpeg->Grayscale() ? 1 : 3, 8);
}

void TQuibImageResource_Jpeg::ChooseImageCompression() {
  if (CompressionScheme() != csAuto) {
    TQuibImageResource::ChooseImageCompression();
    return;
  }
  const TCompressionPolicy policy = Quib().CompressionPolicy();
  // Keeping the file's own quality lets EncodePdfData copy the bytes without a second lossy pass.
  // A file of quality 75 keeps 75 and is copied; under cpHigh it gets 50 and is encoded again.
  SetCompression(csJpeg,
                 policy == TCompressionPolicy::cpHigh ? HighCompressionJpegQuality : FNativeCompressionQuality);
  SetComponents(NumberOfComponents(), 8);
}

void TQuibImageResource_Jpeg::EncodePdfData() {
  if (PdfCode().Size() != 0) return;
  if (CompressionScheme() == csJpeg && CompressionParam() == FNativeCompressionQuality) {
    MutablePdfCode().Write(DataStream().Memory());
    // The copied bytes hold four inks, so the component count goes from 3 to 4 only on this path.
    // SaveToPdf then writes the CMYK colour space.
    if (FCmyk) SetInks(FInvertedInks);
    return;
  }
  TQuibImageResource::EncodePdfData();
}

// The graphic and the data are taken by value and moved into the new resource. For a kind without
// a resource both are destroyed on return, so the caller gets null and no longer has the graphic.
std::unique_ptr<TQuibImageResource> MakeImageResource(TQuibGraphicType aKind, TQuibCustomImage& aImage,
                                                      std::unique_ptr<TGraphic> aGraphic,
                                                      TQuibMemoryStream aDataStream) {
  switch (aKind) {
    case TQuibGraphicType::grBitmap:
      return std::make_unique<TQuibImageResource_Bitmap>(aImage, std::move(aGraphic), std::move(aDataStream));
    case TQuibGraphicType::grIcon:
      return std::make_unique<TQuibImageResource_Icon>(aImage, std::move(aGraphic), std::move(aDataStream));
    case TQuibGraphicType::grJpeg:
      return std::make_unique<TQuibImageResource_Jpeg>(aImage, std::move(aGraphic), std::move(aDataStream));
    case TQuibGraphicType::grMetafile:
      return std::make_unique<TQuibImageResource_Metafile>(aImage, std::move(aGraphic), std::move(aDataStream));
    default:
      return nullptr;
  }
}

}  // namespace quib
