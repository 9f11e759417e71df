#include "companions/TiffPages.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <tiffio.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <memory>
#include <optional>
#include <set>
#include <type_traits>
#include <string>
#include <utility>
#include <vector>

#include "companions/BmpImage.h"
#include "companions/QuibCompanionApi.h"

namespace quib::companions {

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
  // Closes now, reporting what closing reports.
  bool Close() { return ::close(Release()) == 0; }

 private:
  int FFd;
};

// Writes one page through libtiff on a duplicate of `fd`, which libtiff
// closes; `fd` itself stays open.
bool WritePageTo(int fd, const char* fileName, const char* mode, const TBmpImage& image, const TPagePlan& plan) {
  const TOpenOptions options = QuietOptions();
  if (!options) return false;
  TFileDescriptor duplicate(::dup(fd));
  if (!duplicate.Valid()) return false;
  TIFF* tif = TIFFFdOpenExt(duplicate.Get(), fileName, mode, options.get());
  if (tif == nullptr) return false;  // libtiff has not taken the duplicate
  duplicate.Release();
  const bool written = WritePage(tif, image, plan);
  TIFFClose(tif);
  return written;
}

// Moves every byte at the offset, going on after interrupted and partial
// transfers: pread into bytes, pwrite from const bytes.
template <class Byte>
using TTransfer = ssize_t (*)(int, std::conditional_t<std::is_const_v<Byte>, const void*, void*>, std::size_t, off_t);

template <class Byte>
bool TransferAt(TTransfer<Byte> transfer, int fd, std::uint64_t offset, std::span<Byte> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = transfer(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool ReadAt(int fd, std::uint64_t offset, std::span<std::uint8_t> out) { return TransferAt(::pread, fd, offset, out); }

bool WriteAt(int fd, std::uint64_t offset, std::span<const std::uint8_t> bytes) {
  return TransferAt(::pwrite, fd, offset, bytes);
}

// Where an existing file links its last page to the next one: the field a
// new page's offset is written into. The walk follows the file's chain of
// pages as libtiff does when it appends, checking every offset against the
// file and refusing a chain that loops.
struct TChainEnd {
  std::uint64_t LinkOffset = 0;
  std::size_t LinkSize = 0;
};

class TChainReader {
 public:
  TChainReader(int fd, std::uint64_t fileSize) : FFd(fd), FFileSize(fileSize) {}

  std::optional<TChainEnd> FindEnd() {
    std::array<std::uint8_t, 16> header{};
    if (FFileSize < 8 || !ReadAt(FFd, 0, std::span(header).first(8))) return std::nullopt;
    if (header[0] == 'I' && header[1] == 'I') {
      FBigEndian = false;
    } else if (header[0] == 'M' && header[1] == 'M') {
      FBigEndian = true;
    } else {
      return std::nullopt;
    }
    const std::uint64_t version = Number(std::span(header).subspan(2, 2));
    bool big = false;
    if (version == 43) {
      // BigTIFF: 8-byte offsets, the first page's offset at 8.
      if (FFileSize < 16 || !ReadAt(FFd, 8, std::span(header).subspan(8, 8)) ||
          Number(std::span(header).subspan(4, 2)) != 8 || Number(std::span(header).subspan(6, 2)) != 0) {
        return std::nullopt;
      }
      big = true;
    } else if (version != 42) {
      return std::nullopt;
    }
    const std::size_t countSize = big ? 8 : 2;
    const std::size_t entrySize = big ? 20 : 12;
    TChainEnd end{big ? 8u : 4u, big ? 8u : 4u};
    std::uint64_t page = big ? Number(std::span(header).subspan(8, 8)) : Number(std::span(header).subspan(4, 4));
    std::set<std::uint64_t> visited;
    std::array<std::uint8_t, 8> field{};
    while (page != 0) {
      if (!visited.insert(page).second) return std::nullopt;
      if (!Fits(page, countSize) || !ReadAt(FFd, page, std::span(field).first(countSize))) return std::nullopt;
      const std::uint64_t count = Number(std::span(field).first(countSize));
      if (count > FFileSize / entrySize) return std::nullopt;
      const std::uint64_t linkAt = page + countSize + count * entrySize;
      if (!Fits(linkAt, end.LinkSize) || !ReadAt(FFd, linkAt, std::span(field).first(end.LinkSize))) {
        return std::nullopt;
      }
      end.LinkOffset = linkAt;
      page = Number(std::span(field).first(end.LinkSize));
    }
    return end;
  }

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
};

// Adds the page to an existing file; on failure takes back what was written.
bool AppendPage(const char* fileName, const TBmpImage& image, const TPagePlan& plan) {
  TFileDescriptor file(::open(fileName, O_RDWR | O_CLOEXEC));
  struct stat status {};
  if (!file.Valid() || ::fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode)) return false;
  const auto originalSize = static_cast<std::uint64_t>(status.st_size);
  const std::optional<TChainEnd> end = TChainReader(file.Get(), originalSize).FindEnd();
  if (!end) return false;
  if (WritePageTo(file.Get(), fileName, "a", image, plan)) return true;
  // The new page's bytes all lie past the old end; the old last page's
  // link was 0 before.
  const std::array<std::uint8_t, 8> zero{};
  static_cast<void>(::ftruncate(file.Get(), static_cast<off_t>(originalSize)));
  static_cast<void>(WriteAt(file.Get(), end->LinkOffset, std::span(zero).first(end->LinkSize)));
  return false;
}

// Writes a file of one page under a temporary name beside it, then gives it
// the file's name.
bool CreateWithPage(const char* fileName, const TBmpImage& image, const TPagePlan& plan) {
  static std::atomic<unsigned> counter{0};
  std::string temporary;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temporary = std::string(fileName) + ".~" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".tmp";
    fd = ::open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return false;
  }
  if (fd < 0) return false;
  TFileDescriptor file(fd);
  const bool written = WritePageTo(file.Get(), fileName, "w", image, plan) && ::fsync(file.Get()) == 0 &&
                       file.Close() && ::rename(temporary.c_str(), fileName) == 0;
  if (!written) ::unlink(temporary.c_str());
  return written;
}

}  // namespace

bool AddBitmapToTiff(std::span<const std::uint8_t> bitmap, const char* fileName, std::int32_t compressionScheme,
                     std::int32_t options) {
  if (fileName == nullptr || *fileName == '\0' || options != -1) return false;
  const std::optional<TBmpImage> image = TBmpImage::Read(bitmap);
  if (!image) return false;
  const std::optional<TPagePlan> plan = PlanPage(*image, compressionScheme);
  if (!plan || TIFFIsCODECConfigured(plan->Compression) != 1) return false;
  struct stat status {};
  if (::stat(fileName, &status) == 0) return AppendPage(fileName, *image, *plan);
  if (errno != ENOENT) return false;
  return CreateWithPage(fileName, *image, *plan);
}

}  // namespace quib::companions
