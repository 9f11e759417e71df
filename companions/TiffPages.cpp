// Adding a bitmap as the last page of a TIFF file: the page's form and
// compression, its writing through libtiff, and the file replaced whole or
// the page appended in place; and one page of a TIFF file read as a bitmap.

#include "companions/TiffPages.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <tiffio.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdarg>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/images/Bitmap.h"
#include "platform/images/BmpImage.h"
#include "companions/QuibCompanionApi.h"
#include "platform/system/WholeFile.h"

namespace quib::companions {

using platform::TBmpImage;
using platform::TRgb;

namespace {

// The resolution of a page whose bitmap does not give one: the platform's
// screen resolution, at which pages are drawn.
constexpr double DefaultPixelsPerInch = 96;

// ---- What goes into the file --------------------------------------------------

enum class TPageForm {
  BlackWhite,  // 1 bit, 1 for black
  Palette,     // the bitmap's own indices and colours
  Gray,        // 8 bits
  Rgb,         // 8 bits per channel
};

struct TPagePlan {
  TPageForm Form = TPageForm::Rgb;
  std::uint16_t Compression = COMPRESSION_NONE;
};

bool IsBlackAndWhite(const TBmpImage& image) {
  constexpr TRgb black{0, 0, 0};
  constexpr TRgb white{255, 255, 255};
  const auto& palette = image.Palette();
  return image.BitCount() == 1 &&
         ((palette[0] == black && palette[1] == white) || (palette[0] == white && palette[1] == black));
}

bool HasGrayPalette(const TBmpImage& image) {
  return image.HasPalette() && std::all_of(image.Palette().begin(), image.Palette().end(), [](const TRgb& colour) {
           return colour.Red == colour.Green && colour.Green == colour.Blue;
         });
}

// The form a bitmap keeps under a lossless scheme.
TPageForm NaturalForm(const TBmpImage& image) {
  if (IsBlackAndWhite(image)) return TPageForm::BlackWhite;
  return image.HasPalette() ? TPageForm::Palette : TPageForm::Rgb;
}

std::optional<TPagePlan> PlanPage(const TBmpImage& image, std::int32_t scheme) {
  switch (scheme) {
    case QUIB_COMPRESSION_AUTO:
      return IsBlackAndWhite(image) ? TPagePlan{TPageForm::BlackWhite, COMPRESSION_CCITTFAX4}
                                    : TPagePlan{NaturalForm(image), COMPRESSION_LZW};
    case QUIB_COMPRESSION_NONE:
      return TPagePlan{NaturalForm(image), COMPRESSION_NONE};
    case QUIB_COMPRESSION_ZLIB:
      return TPagePlan{NaturalForm(image), COMPRESSION_ADOBE_DEFLATE};
    case QUIB_COMPRESSION_LZW:
      return TPagePlan{NaturalForm(image), COMPRESSION_LZW};
    case QUIB_COMPRESSION_JPEG:
      // JPEG holds 8-bit gray or colour samples only.
      return TPagePlan{HasGrayPalette(image) ? TPageForm::Gray : TPageForm::Rgb, COMPRESSION_JPEG};
    case QUIB_COMPRESSION_CCITT:
      return TPagePlan{TPageForm::BlackWhite, COMPRESSION_CCITTFAX4};
    default:
      // Includes JPEG 2000, which TIFF pages are not written in.
      return std::nullopt;
  }
}

std::uint8_t Luminance(const TRgb& colour) {
  return static_cast<std::uint8_t>((299 * colour.Red + 587 * colour.Green + 114 * colour.Blue + 500) / 1000);
}

// One row of the page in its form; `line` holds a whole TIFF scan line.
void FillRow(const TBmpImage& image, TPageForm form, int y, std::span<TRgb> colours, std::span<std::uint8_t> line) {
  if (form == TPageForm::Palette) {
    const std::span<const std::uint8_t> row = image.RowBytes(y);
    std::copy_n(row.begin(), std::min(row.size(), line.size()), line.begin());
    return;
  }
  image.RowColors(y, colours);
  const auto width = static_cast<std::size_t>(image.Width());
  switch (form) {
    case TPageForm::BlackWhite:
      std::fill(line.begin(), line.end(), std::uint8_t{0});
      for (std::size_t x = 0; x < width; ++x) {
        if (Luminance(colours[x]) < 128) line[x / 8] = static_cast<std::uint8_t>(line[x / 8] | 0x80 >> (x % 8));
      }
      return;
    case TPageForm::Gray:
      for (std::size_t x = 0; x < width; ++x) line[x] = Luminance(colours[x]);
      return;
    default:
      for (std::size_t x = 0; x < width; ++x) {
        line[x * 3] = colours[x].Red;
        line[x * 3 + 1] = colours[x].Green;
        line[x * 3 + 2] = colours[x].Blue;
      }
      return;
  }
}

bool SetPageFields(TIFF* tif, const TBmpImage& image, const TPagePlan& plan) {
  std::uint16_t bitsPerSample = 8;
  std::uint16_t samplesPerPixel = 1;
  std::uint16_t photometric = PHOTOMETRIC_MINISBLACK;
  switch (plan.Form) {
    case TPageForm::BlackWhite:
      bitsPerSample = 1;
      photometric = PHOTOMETRIC_MINISWHITE;
      break;
    case TPageForm::Palette:
      bitsPerSample = static_cast<std::uint16_t>(image.BitCount());
      photometric = PHOTOMETRIC_PALETTE;
      break;
    case TPageForm::Gray:
      break;
    case TPageForm::Rgb:
      samplesPerPixel = 3;
      photometric = PHOTOMETRIC_RGB;
      break;
  }
  const double xResolution = image.XPixelsPerInch() > 0 ? image.XPixelsPerInch() : DefaultPixelsPerInch;
  const double yResolution = image.YPixelsPerInch() > 0 ? image.YPixelsPerInch() : DefaultPixelsPerInch;
  bool ok = TIFFSetField(tif, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE) == 1 &&
            TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(image.Width())) == 1 &&
            TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(image.Height())) == 1 &&
            TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, bitsPerSample) == 1 &&
            TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, samplesPerPixel) == 1 &&
            TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, photometric) == 1 &&
            TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) == 1 &&
            TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT) == 1 &&
            TIFFSetField(tif, TIFFTAG_COMPRESSION, plan.Compression) == 1 &&
            TIFFSetField(tif, TIFFTAG_XRESOLUTION, static_cast<float>(xResolution)) == 1 &&
            TIFFSetField(tif, TIFFTAG_YRESOLUTION, static_cast<float>(yResolution)) == 1 &&
            TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH) == 1;
  if (ok && plan.Form == TPageForm::Palette) {
    // A colour map has one entry per possible index, 16 bits per channel.
    const std::size_t size = std::size_t{1} << image.BitCount();
    std::vector<std::uint16_t> red(size), green(size), blue(size);
    for (std::size_t i = 0; i < size; ++i) {
      red[i] = static_cast<std::uint16_t>(image.Palette()[i].Red * 257);
      green[i] = static_cast<std::uint16_t>(image.Palette()[i].Green * 257);
      blue[i] = static_cast<std::uint16_t>(image.Palette()[i].Blue * 257);
    }
    ok = TIFFSetField(tif, TIFFTAG_COLORMAP, red.data(), green.data(), blue.data()) == 1;
  }
  const bool lossless = plan.Compression == COMPRESSION_LZW || plan.Compression == COMPRESSION_ADOBE_DEFLATE;
  if (ok && lossless && bitsPerSample == 8 && plan.Form != TPageForm::Palette) {
    // Differences between neighbours compress better than the samples.
    ok = TIFFSetField(tif, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL) == 1;
  }
  return ok && TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0)) == 1;
}

bool WritePage(TIFF* tif, const TBmpImage& image, const TPagePlan& plan) {
  if (!SetPageFields(tif, image, plan)) return false;
  const tmsize_t lineSize = TIFFScanlineSize(tif);
  if (lineSize <= 0) return false;
  std::vector<std::uint8_t> line(static_cast<std::size_t>(lineSize));
  std::vector<TRgb> colours(static_cast<std::size_t>(image.Width()));
  for (int y = 0; y < image.Height(); ++y) {
    FillRow(image, plan.Form, y, colours, line);
    if (TIFFWriteScanline(tif, line.data(), static_cast<std::uint32_t>(y), 0) < 0) return false;
  }
  return TIFFWriteDirectory(tif) == 1;
}

// ---- Files --------------------------------------------------------------------

// libtiff reports through these handlers instead of writing to the
// process's error output; the entry's result says what happened.
int IgnoreMessage(TIFF*, void*, const char*, const char*, va_list) { return 1; }

struct TOptionsDeleter {
  void operator()(TIFFOpenOptions* options) const { TIFFOpenOptionsFree(options); }
};
using TOpenOptions = std::unique_ptr<TIFFOpenOptions, TOptionsDeleter>;

TOpenOptions QuietOptions() {
  TOpenOptions options(TIFFOpenOptionsAlloc());
  if (options) {
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), IgnoreMessage, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), IgnoreMessage, nullptr);
  }
  return options;
}

class TFileDescriptor {
 public:
  explicit TFileDescriptor(int fd = -1) : FFd(fd) {}
  ~TFileDescriptor() {
    if (FFd >= 0) ::close(FFd);
  }
  TFileDescriptor(const TFileDescriptor&) = delete;
  TFileDescriptor& operator=(const TFileDescriptor&) = delete;

  int Get() const { return FFd; }
  bool Valid() const { return FFd >= 0; }
  // Hands the descriptor to another owner.
  int Release() { return std::exchange(FFd, -1); }

 private:
  int FFd;
};

// Why a page could not be added: the system's error number, 0 when the
// failure was no system call's (a bitmap or a file that cannot be read).
using TReason = int;

// Writes one page through libtiff on a duplicate of `fd`, which libtiff
// closes; `fd` itself stays open.
bool WritePageTo(int fd, const char* fileName, const char* mode, const TBmpImage& image, const TPagePlan& plan,
                 TReason& reason) {
  const TOpenOptions options = QuietOptions();
  if (!options) return false;
  // libtiff reads a file's header from where the descriptor stands.
  TFileDescriptor duplicate(::lseek(fd, 0, SEEK_SET) == 0 ? ::dup(fd) : -1);
  if (!duplicate.Valid()) {
    reason = errno;
    return false;
  }
  errno = 0;
  TIFF* tif = TIFFFdOpenExt(duplicate.Get(), fileName, mode, options.get());
  if (tif == nullptr) {  // libtiff has not taken the duplicate
    reason = errno;
    return false;
  }
  duplicate.Release();
  errno = 0;
  const bool written = WritePage(tif, image, plan);
  // What made libtiff's writes fail, before closing can change it.
  if (!written) reason = errno;
  TIFFClose(tif);
  return written;
}

bool ReadAt(int fd, std::uint64_t offset, std::span<std::uint8_t> out) {
  std::size_t done = 0;
  while (done < out.size()) {
    const ssize_t n = ::pread(fd, out.data() + done, out.size() - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Whether a file's chain of pages can be followed to its end, as libtiff
// follows it when it appends: every offset checked against the file, and a
// chain that loops refused.
class TChainReader {
 public:
  TChainReader(int fd, std::uint64_t fileSize) : FFd(fd), FFileSize(fileSize) {}

  bool ChainIsSound() {
    std::array<std::uint8_t, 16> header{};
    if (FFileSize < 8 || !ReadAt(FFd, 0, std::span(header).first(8))) return false;
    if (header[0] == 'I' && header[1] == 'I') {
      FBigEndian = false;
    } else if (header[0] == 'M' && header[1] == 'M') {
      FBigEndian = true;
    } else {
      return false;
    }
    const std::uint64_t version = Number(std::span(header).subspan(2, 2));
    bool big = false;
    if (version == 43) {
      // BigTIFF: 8-byte offsets, the first page's offset at 8.
      if (FFileSize < 16 || !ReadAt(FFd, 8, std::span(header).subspan(8, 8)) ||
          Number(std::span(header).subspan(4, 2)) != 8 || Number(std::span(header).subspan(6, 2)) != 0) {
        return false;
      }
      big = true;
    } else if (version != 42) {
      return false;
    }
    const std::size_t countSize = big ? 8 : 2;
    const std::size_t entrySize = big ? 20 : 12;
    const std::size_t linkSize = big ? 8 : 4;
    std::uint64_t page = big ? Number(std::span(header).subspan(8, 8)) : Number(std::span(header).subspan(4, 4));
    std::set<std::uint64_t> visited;
    std::array<std::uint8_t, 8> field{};
    // A file without pages links its first one from the header.
    FLastLink = {big ? 8u : 4u, linkSize};
    while (page != 0) {
      if (!visited.insert(page).second) return false;
      if (!Fits(page, countSize) || !ReadAt(FFd, page, std::span(field).first(countSize))) return false;
      const std::uint64_t count = Number(std::span(field).first(countSize));
      if (count > FFileSize / entrySize) return false;
      const std::uint64_t linkAt = page + countSize + count * entrySize;
      if (!Fits(linkAt, linkSize) || !ReadAt(FFd, linkAt, std::span(field).first(linkSize))) return false;
      FLastLink = {linkAt, linkSize};
      page = Number(std::span(field).first(linkSize));
    }
    return true;
  }

  // Where the chain ends: the offset and size of the link that a page
  // appended after the last one is written into (zero until then).
  struct TLink {
    std::uint64_t Offset = 0;
    std::size_t Size = 0;
  };
  TLink LastLink() const { return FLastLink; }

 private:
  bool Fits(std::uint64_t offset, std::uint64_t size) const {
    return offset <= FFileSize && size <= FFileSize - offset;
  }
  std::uint64_t Number(std::span<const std::uint8_t> bytes) const {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      const std::uint8_t byte = FBigEndian ? bytes[i] : bytes[bytes.size() - 1 - i];
      value = value << 8 | byte;
    }
    return value;
  }

  int FFd;
  std::uint64_t FFileSize;
  bool FBigEndian = false;
  TLink FLastLink;
};

// The pages of an existing file into the new one, which must be a TIFF file
// whose chain of pages is sound.
bool CopyPages(const char* fileName, platform::WholeFileWriter& file, TReason& reason) {
  // Not held up by a file that is no plain file; such a file is refused below.
  const TFileDescriptor existing(::open(fileName, O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  struct stat status {};
  if (!existing.Valid() || ::fstat(existing.Get(), &status) != 0) {
    reason = errno;
    return false;
  }
  if (!S_ISREG(status.st_mode)) return false;
  std::array<std::byte, 64 * 1024> block{};
  std::uint64_t copied = 0;
  for (;;) {
    const ssize_t n = ::read(existing.Get(), block.data(), block.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      reason = errno;
      return false;
    }
    if (n == 0) break;
    file.Write(std::span(block).first(static_cast<std::size_t>(n)));
    copied += static_cast<std::uint64_t>(n);
  }
  return TChainReader(file.Descriptor(), copied).ChainIsSound();
}

// The file with one more page, written beside it and then given its name,
// so that the file has either all its earlier pages or those and the new one.
bool AddPage(const char* fileName, const TBmpImage& image, const TPagePlan& plan, TReason& reason) {
  try {
    platform::WholeFileWriter file(fileName);
    struct stat status {};
    const bool exists = ::stat(fileName, &status) == 0;
    if (!exists && errno != ENOENT) {
      reason = errno;
      return false;
    }
    if (exists && !CopyPages(fileName, file, reason)) return false;
    if (!WritePageTo(file.Descriptor(), fileName, exists ? "a" : "w", image, plan, reason)) return false;
    file.Commit();
    return true;
  } catch (const platform::FileWriteError& error) {
    reason = error.Code().value();
    return false;
  }
}

// The page written where the file ends and linked after its last page, as
// libtiff appends; when that fails, the link is cleared and the file cut
// back to its earlier pages. A file made here and left without a page goes.
bool AppendPageInPlace(const char* fileName, const TBmpImage& image, const TPagePlan& plan, TReason& reason) {
  int fd = ::open(fileName, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  const bool made = fd >= 0;
  // Not held up by a file that is no plain file; such a file is refused below.
  if (!made && errno == EEXIST) fd = ::open(fileName, O_RDWR | O_NONBLOCK | O_CLOEXEC);
  const TFileDescriptor file(fd);
  struct stat status {};
  if (!file.Valid() || ::fstat(file.Get(), &status) != 0) {
    reason = errno;
    return false;
  }
  if (made) {
    if (WritePageTo(file.Get(), fileName, "w", image, plan, reason)) return true;
    ::unlink(fileName);
    return false;
  }
  if (!S_ISREG(status.st_mode)) return false;
  const auto size = static_cast<std::uint64_t>(status.st_size);
  TChainReader chain(file.Get(), size);
  if (!chain.ChainIsSound()) return false;
  if (WritePageTo(file.Get(), fileName, "a", image, plan, reason)) return true;
  const TChainReader::TLink link = chain.LastLink();
  const std::array<std::uint8_t, 8> zero{};
  if (::pwrite(file.Get(), zero.data(), link.Size, static_cast<off_t>(link.Offset)) != static_cast<ssize_t>(link.Size) ||
      ::ftruncate(file.Get(), static_cast<off_t>(size)) != 0) {
    // What the failed page left could not be taken back either.
    if (reason == 0) reason = errno;
  }
  return false;
}

}  // namespace

bool AddBitmapToTiff(std::span<const std::uint8_t> bitmap, const char* fileName, std::int32_t compressionScheme,
                     std::int32_t options) {
  TReason reason = 0;
  bool added = false;
  const bool inPlace = options == QUIB_TIFF_APPEND_IN_PLACE;
  if (fileName != nullptr && *fileName != '\0' && (options == -1 || inPlace)) {
    const std::optional<TBmpImage> image = TBmpImage::Read(bitmap);
    const std::optional<TPagePlan> plan = image ? PlanPage(*image, compressionScheme) : std::nullopt;
    if (plan && TIFFIsCODECConfigured(plan->Compression) == 1) {
      added = inPlace ? AppendPageInPlace(fileName, *image, *plan, reason) : AddPage(fileName, *image, *plan, reason);
    }
  }
  // Set last, after every clean-up that could change it.
  errno = added ? 0 : reason;
  return added;
}

}  // namespace quib::companions

namespace quib::companions {

std::optional<std::vector<std::uint8_t>> ReadTiffPage(const char* fileName, std::int32_t pageIndex, bool wantAlpha,
                                                      std::int32_t& pageCount) {
  pageCount = 0;
  if (fileName == nullptr) return std::nullopt;
  const TOpenOptions options = QuietOptions();
  std::unique_ptr<TIFF, void (*)(TIFF*)> tif(TIFFOpenExt(fileName, "r", options.get()), TIFFClose);
  if (!tif) return std::nullopt;
  const tdir_t pages = TIFFNumberOfDirectories(tif.get());
  pageCount = static_cast<std::int32_t>(std::min<tdir_t>(pages, std::numeric_limits<std::int32_t>::max()));
  if (pageIndex < 0 || static_cast<tdir_t>(pageIndex) >= pages) return std::nullopt;
  if (TIFFSetDirectory(tif.get(), static_cast<tdir_t>(pageIndex)) != 1) return std::nullopt;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  TIFFGetField(tif.get(), TIFFTAG_IMAGEWIDTH, &width);
  TIFFGetField(tif.get(), TIFFTAG_IMAGELENGTH, &height);
  if (width == 0 || height == 0 || width > static_cast<std::uint32_t>(platform::TBitmap::MaxSide) ||
      height > static_cast<std::uint32_t>(platform::TBitmap::MaxSide) ||
      std::int64_t{width} * height > platform::TBitmap::MaxPixels) {
    return std::nullopt;
  }
  std::vector<std::uint32_t> raster(static_cast<std::size_t>(width) * height);
  if (TIFFReadRGBAImageOriented(tif.get(), width, height, raster.data(), ORIENTATION_TOPLEFT, 0) != 1) {
    return std::nullopt;
  }
  platform::TBitmap bitmap(static_cast<int>(width), static_cast<int>(height),
                           wantAlpha ? platform::TPixelFormat::pf32bit : platform::TPixelFormat::pf24bit);
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) {
      const std::uint32_t pixel = raster[static_cast<std::size_t>(y) * width + x];
      const platform::TColor colour = TIFFGetR(pixel) | TIFFGetG(pixel) << 8 | TIFFGetB(pixel) << 16;
      bitmap.SetPixel(static_cast<int>(x), static_cast<int>(y), colour, static_cast<std::uint8_t>(TIFFGetA(pixel)));
    }
  }
  return bitmap.ToBmp();
}

}  // namespace quib::companions
