// The metafile channels of the concrete component: pages as image files
// (JPEG, BMP, EMF, placeable WMF) with their numbered names, multi-page
// TIFF files (CCITT Group 4 at one bit), pages with layers stretched or
// blended, the blend cap, write failures named for what they are, and
// printing through a print system the test describes; a ".wmf" page
// carried as Windows metafile records and replayed into a PDF.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "docengine/content/canvas/ContentClasses.h"
#include "docengine/content/forms/ControlEdits.h"
#include "docengine/content/layers/Layer.h"
#include "docengine/content/vectors/VectorImage.h"
#include "docengine/core/environment/QuibEnvironment.h"
#include "docengine/core/text/AnsiText.h"
#include "docengine/devices/ImageCanvas.h"
#include "docengine/devices/PrinterCanvas.h"
#include "docengine/devices/TiffCanvas.h"
#include "docengine/devices/TovrelCanvas.h"
#include "platform/images/Bitmap.h"
#include "platform/images/JpegCodec.h"
#include "platform/metafile/EmfFromWmf.h"
#include "platform/metafile/EmfMetafile.h"
#include "platform/metafile/EmfRasterizer.h"
#include "platform/system/ProcessFiles.h"
#include "tests/docengine/support/PdfRenderSupport.h"
#include "tests/docengine/support/TovrelTestSupport.h"
#include "tests/platform/metafile/WmfFileWalk.h"
#include "tests/platform/support/ScopedHandler.h"

namespace quib::testing {
namespace {

using platform::testing::ScopedHandler;

namespace fs = std::filesystem;

constexpr platform::TColor Red = 0x0000FF;
constexpr platform::TColor Blue = 0xFF0000;

std::vector<std::uint8_t> ReadBytes(const fs::path& aFile) {
  std::ifstream in(aFile, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t U32At(const std::vector<std::uint8_t>& aBytes, std::size_t aAt) {
  return aBytes[aAt] | aBytes[aAt + 1] << 8 | aBytes[aAt + 2] << 16 | static_cast<std::uint32_t>(aBytes[aAt + 3]) << 24;
}

// A point of a sheet in device pixels from its top left corner.
struct TSheetPoint {
  int X = 0;
  int Y = 0;
};

// A print job that keeps what the canvas sends.
struct TSheet {
  platform::PrinterDevice Device;
  platform::PrintSettings Settings;
  std::int64_t PixelsDrawn = 0;
  int Bands = 0;
  int LargestBand = 0;
  int WidestBand = 0;
  bool Landscape = false;
  // The colour drawn at the sheet's centre (0xRRGGBB), when a band covered it.
  std::uint32_t Centre = 0xFFFFFFFF;
  // The colours drawn at the job's probe points, likewise.
  std::vector<std::uint32_t> Probes;
};

struct TRecordedJob {
  std::string Title;
  platform::PrintSettings Settings;
  std::vector<TSheet> Sheets;
  bool Finished = false;
  bool Aborted = false;
  // Points of the sheet (device pixels from its top left corner) whose
  // colour each sheet keeps.
  std::vector<TSheetPoint> ProbePoints;
};

class TRecordingPrintJob final : public platform::PrintJob {
 public:
  TRecordingPrintJob(TRecordedJob& aJob, platform::PrinterDevice aDevice) : FJob(aJob), FDevice(aDevice) {
    StartSheet(FJob.Settings);
  }
  const platform::PrinterDevice& Device() const override { return FDevice; }
  void NewPage() override {
    const platform::PrintSettings settings = FJob.Sheets.back().Settings;
    StartSheet(settings);
  }
  void NewPageWithSettings(const platform::PrintSettings& settings) override {
    if (settings.Landscape != FJob.Sheets.back().Settings.Landscape) {
      std::swap(FDevice.SheetWidth, FDevice.SheetHeight);
      std::swap(FDevice.PrintableWidth, FDevice.PrintableHeight);
    }
    StartSheet(settings);
  }
  void DrawImage(const platform::PixelImage& image, const platform::DeviceRect& target) override {
    TSheet& sheet = FJob.Sheets.back();
    sheet.PixelsDrawn += std::int64_t{image.Width} * image.Height;
    ++sheet.Bands;
    sheet.LargestBand = std::max(sheet.LargestBand, image.Width * image.Height);
    sheet.WidestBand = std::max(sheet.WidestBand, image.Width);
    const auto colourAt = [&](int aSheetX, int aSheetY, std::uint32_t& aColour) {
      const int x = aSheetX - FDevice.PrintableLeft - target.Left;
      const int y = aSheetY - FDevice.PrintableTop - target.Top;
      if (x >= 0 && x < image.Width && y >= 0 && y < image.Height) {
        aColour = image.Pixels[static_cast<std::size_t>(y) * image.Width + x] & 0xFFFFFF;
      }
    };
    colourAt(FDevice.SheetWidth / 2, FDevice.SheetHeight / 2, sheet.Centre);
    for (std::size_t i = 0; i < FJob.ProbePoints.size(); ++i) {
      colourAt(FJob.ProbePoints[i].X, FJob.ProbePoints[i].Y, sheet.Probes[i]);
    }
  }
  bool Finish() override {
    FJob.Finished = true;
    FPrinting = false;
    return true;
  }
  void Abort() override {
    FJob.Aborted = true;
    FPrinting = false;
  }
  bool Printing() const override { return FPrinting; }

 private:
  void StartSheet(const platform::PrintSettings& aSettings) {
    TSheet sheet;
    sheet.Device = FDevice;
    sheet.Settings = aSettings;
    sheet.Landscape = aSettings.Landscape;
    sheet.Probes.assign(FJob.ProbePoints.size(), 0xFFFFFFFF);
    FJob.Sheets.push_back(std::move(sheet));
  }

  TRecordedJob& FJob;
  platform::PrinterDevice FDevice;
  bool FPrinting = true;
};

// The test's printers, whose jobs are recorded.
class TJobPrintSystem final : public platform::PrintSystem {
 public:
  explicit TJobPrintSystem(FakePrintSystem& aPrinters) : FPrinters(aPrinters) {}
  std::vector<std::string> PrinterNames() override { return FPrinters.PrinterNames(); }
  std::string DefaultPrinterName() override { return FPrinters.DefaultPrinterName(); }
  std::optional<platform::PrinterDevice> Device(std::string_view printer,
                                                const platform::PrintSettings& settings) override {
    return FPrinters.Device(printer, settings);
  }
  std::vector<platform::PaperTray> PaperTrays(std::string_view printer) override {
    return FPrinters.PaperTrays(printer);
  }
  platform::PrinterCapabilities Capabilities(std::string_view printer) override {
    return FPrinters.Capabilities(printer);
  }
  bool ExecutePrintDialog(platform::PrintDialogRequest& request) override {
    return FPrinters.ExecutePrintDialog(request);
  }
  std::unique_ptr<platform::PrintJob> StartJob(std::string_view printer, std::string_view title,
                                               const platform::PrintSettings& settings) override {
    const std::optional<platform::PrinterDevice> device = FPrinters.Device(printer, settings);
    if (!device) return nullptr;
    jobs.push_back(std::make_unique<TRecordedJob>());
    jobs.back()->Title = title;
    jobs.back()->Settings = settings;
    jobs.back()->ProbePoints = probePoints;
    return std::make_unique<TRecordingPrintJob>(*jobs.back(), *device);
  }

  std::vector<std::unique_ptr<TRecordedJob>> jobs;
  std::vector<TSheetPoint> probePoints;

 private:
  FakePrintSystem& FPrinters;
};

class TovrelDeviceCanvasTest : public TovrelTest {
 protected:
  TovrelDeviceCanvasTest() {
    RegisterContentClasses();
    savedLibraryPath_ = QuibEnvironment().LibraryPath;
    QuibEnvironment().LibraryPath = QUIB_TEST_INSTALLED_DIR;
    tovrel.SetPDFVersion(TPDFVersion::vsPDF15);
  }
  ~TovrelDeviceCanvasTest() override { QuibEnvironment().LibraryPath = savedLibraryPath_; }

  TQuibCanvas& Canvas() { return tovrel.Canvas(); }
  void FillRect(const TRect& aRect, platform::TColor aColor) {
    Canvas().SetBrushStyle(TBrushStyle::bsSolid);
    Canvas().SetBrushColor(aColor);
    Canvas().FillRect(aRect);
  }
  // Pages of a red box and their number, to the named file of the channel.
  void ProducePages(TOutputChannel aChannel, const std::string& aName, int aPages) {
    tovrel.SetChannel(aChannel);
    tovrel.SetFileName(File(aName).string());
    tovrel.BeginDoc();
    for (int page = 1; page <= aPages; ++page) {
      if (page > 1) tovrel.NewPage();
      FillRect({100, 100, 300, 200}, Red);
      Canvas().TextOut(72, 300, u"Page " + std::u16string(1, static_cast<char16_t>(u'0' + page)));
    }
    tovrel.EndDoc();
  }
  // A page in points is 96/72 pixels a point.
  static int Px(int aPoints) { return static_cast<int>(std::nearbyint(aPoints * 96.0 / 72.0)); }
  static platform::TBitmap Bmp(const fs::path& aFile) {
    const std::optional<platform::TBitmap> bitmap = platform::TBitmap::FromBmp(ReadBytes(aFile));
    EXPECT_TRUE(bitmap.has_value()) << aFile;
    return bitmap.value_or(platform::TBitmap());
  }
  std::vector<std::string> FilesInDir() const {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(Dir())) names.push_back(entry.path().filename());
    std::ranges::sort(names);
    return names;
  }

 private:
  std::string savedLibraryPath_;
};

// ---- Image files --------------------------------------------------------------------------

TEST_F(TovrelDeviceCanvasTest, ThreePagesAreNumberedFilesAndOnePageKeepsTheName) {
  ProducePages(TOutputChannel::chImage, "out.jpg", 3);
  EXPECT_EQ(FilesInDir(), (std::vector<std::string>{"out _ Page 1.jpg", "out _ Page 2.jpg", "out _ Page 3.jpg"}));
  EXPECT_EQ(tovrel.FirstPageFileName(), File("out _ Page 1.jpg").string());
  for (int page = 1; page <= 3; ++page) {
    const std::optional<platform::TBitmap> jpeg =
        platform::DecodeJpeg(ReadBytes(File("out _ Page " + std::to_string(page) + ".jpg")));
    ASSERT_TRUE(jpeg.has_value());
    EXPECT_EQ(jpeg->Width(), Px(600));
    EXPECT_EQ(jpeg->Height(), Px(800));
    // Inside the red box, and outside of everything drawn.
    const platform::TColor inside = jpeg->Pixel(Px(200), Px(150));
    EXPECT_GT(inside & 0xFF, 200u);
    EXPECT_LT((inside >> 8) & 0xFF, 60u);
    EXPECT_EQ(jpeg->Pixel(Px(500), Px(700)) & 0xF0F0F0, 0xF0F0F0u);
  }

  fs::remove_all(Dir());
  fs::create_directories(Dir());
  ProducePages(TOutputChannel::chImage, "out.jpg", 1);
  EXPECT_EQ(FilesInDir(), std::vector<std::string>{"out.jpg"});
  EXPECT_EQ(tovrel.FirstPageFileName(), File("out.jpg").string());
}

TEST_F(TovrelDeviceCanvasTest, EachPageFileTakesTheFormOfItsExtension) {
  std::vector<std::string> closed;
  const ScopedHandler fileCloseHeard(tovrel.OnFileClose,
                                     [&](TQuib&, const std::string& aName) { closed.push_back(aName); });

  ProducePages(TOutputChannel::chImage, "page.emf", 1);
  const std::vector<std::uint8_t> emf = ReadBytes(File("page.emf"));
  ASSERT_GT(emf.size(), 88u);
  EXPECT_EQ(std::string(emf.begin() + 40, emf.begin() + 44), " EMF");
  EXPECT_EQ(U32At(emf, 48), emf.size());
  const platform::TEmfMetafile model = platform::TEmfMetafile::Read(emf);
  const platform::TBitmap fromEmf = platform::RasterizeEmf(model, Px(600), Px(800));
  EXPECT_EQ(fromEmf.Pixel(Px(200), Px(150)) & 0xFFFFFF, Red);

  ProducePages(TOutputChannel::chImage, "page.wmf", 1);
  const std::vector<std::uint8_t> wmf = ReadBytes(File("page.wmf"));
  ASSERT_GT(wmf.size(), 22u);
  EXPECT_EQ(std::vector<std::uint8_t>(wmf.begin(), wmf.begin() + 4), (std::vector<std::uint8_t>{0xD7, 0xCD, 0xC6, 0x9A}));
  // The older form reads back as the same page.
  const platform::TBitmap fromWmf = platform::RasterizeEmf(platform::ReadMetafileBytes(wmf), Px(600), Px(800));
  EXPECT_EQ(fromWmf.Pixel(Px(200), Px(150)) & 0xFFFFFF, Red);
  EXPECT_EQ(fromWmf.Pixel(Px(500), Px(700)) & 0xFFFFFF, platform::clWhite);

  ProducePages(TOutputChannel::chImage, "page.bmp", 1);
  const platform::TBitmap bmp = Bmp(File("page.bmp"));
  EXPECT_EQ(bmp.Width(), Px(600));
  EXPECT_EQ(bmp.Pixel(Px(200), Px(150)) & 0xFFFFFF, Red);
  EXPECT_EQ(bmp.Pixel(Px(90), Px(150)) & 0xFFFFFF, platform::clWhite);

  EXPECT_EQ(closed, (std::vector<std::string>{File("page.emf").string(), File("page.wmf").string(),
                                               File("page.bmp").string()}));
}

TEST_F(TovrelDeviceCanvasTest, AWmfPageCarriesItsDrawingAsRecordsThatReplayIntoAPdf) {
  tovrel.SetChannel(TOutputChannel::chImage);
  tovrel.SetFileName(File("drawing.wmf").string());
  tovrel.BeginDoc();
  Canvas().SetBrushStyle(TBrushStyle::bsSolid);
  Canvas().SetBrushColor(Red);
  Canvas().Rectangle(100, 100, 300, 200);
  Canvas().SetBrushStyle(TBrushStyle::bsClear);
  Canvas().TextOut(72, 300, u"Hello WMF");
  tovrel.EndDoc();

  const std::vector<std::uint8_t> wmf = ReadBytes(File("drawing.wmf"));
  const platform::wmfwalk::TWmfFileRead records = platform::wmfwalk::Walk(wmf);
  ASSERT_EQ(records.Placeable.size(), 11U);
  EXPECT_EQ(records.Placeable[0] | records.Placeable[1] << 16, 0x9AC6CDD7);
  EXPECT_EQ(records.Placeable[5], Px(600));
  EXPECT_EQ(records.Placeable[6], Px(800));
  // The page's pixels are the picture's units, 96 to the inch.
  EXPECT_EQ(records.Placeable[7], 96);
  // The rectangle as a rectangle (bottom, right, top, left), the text as
  // text, and no picture of the page.
  const auto rectangles = records.Of(platform::TWmfFunction::Rectangle);
  ASSERT_EQ(rectangles.size(), 1U);
  EXPECT_EQ(rectangles[0].Word(0), Px(200));
  EXPECT_EQ(rectangles[0].Word(1), Px(300));
  EXPECT_EQ(rectangles[0].Word(2), Px(100));
  EXPECT_EQ(rectangles[0].Word(3), Px(100));
  const auto texts = records.Of(platform::TWmfFunction::ExtTextOut);
  ASSERT_EQ(texts.size(), 1U);
  EXPECT_EQ(std::string(texts[0].Parameters.begin() + 8, texts[0].Parameters.begin() + 17), "Hello WMF");
  EXPECT_TRUE(records.Of(platform::TWmfFunction::StretchDib).empty());

  // The platform's reader replays it as vector graphics and text into a PDF.
  tovrel.SetChannel(TOutputChannel::chPDF);
  tovrel.SetFileName(File("drawing.pdf").string());
  tovrel.BeginDoc();
  TQuibVectorImage& image = Canvas().CreateVectorImage();
  image.Assign(TQuibVariant::UString(Utf8ToUnicode(File("drawing.wmf").string())));
  image.Put(TRect{0, 0, 600, 800});
  tovrel.EndDoc();
  const fs::path pdf = File("drawing.pdf");
  CheckPdf(pdf);
  EXPECT_NE(PdfText(pdf).find("Hello WMF"), std::string::npos) << PdfText(pdf);
  if (const char* keep = std::getenv("DZ_KEEP_PDF")) fs::copy_file(pdf, keep, fs::copy_options::overwrite_existing);
  for (const TRenderer renderer : {TRenderer::Poppler, TRenderer::MuPdf}) {
    SCOPED_TRACE(RendererName(renderer));
    // At 72 dpi a pixel is a point: red inside the rectangle, white beside it.
    const TRenderedPage page = RenderPage(renderer, pdf, 72, true);
    ASSERT_EQ(page.Width, 600) << page.Messages;
    EXPECT_GT(page.At(200, 150, 0), 200);
    EXPECT_LT(page.At(200, 150, 1), 60);
    EXPECT_GT(page.At(400, 150, 1), 200);
    EXPECT_GT(CellInk(page, 100, 295, 20), 0);
  }
}

TEST_F(TovrelDeviceCanvasTest, APageFileThatCannotBeWrittenSaysWhyAndGivesUpTheDocument) {
  // The second page's name is taken by a folder: that file may not be
  // replaced, which is no full disk.
  fs::create_directories(File("out _ Page 2.bmp"));
  std::optional<EQuibError> error = RaisedError([&] { ProducePages(TOutputChannel::chImage, "out.bmp", 3); });
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->ErrorNo(), 22);
  EXPECT_EQ(error->Param1(), File("out _ Page 2.bmp").string());
  EXPECT_FALSE(tovrel.Active());
  EXPECT_TRUE(fs::is_regular_file(File("out _ Page 1.bmp")));
  EXPECT_FALSE(fs::exists(File("out _ Page 3.bmp")));
}

// A page whose picture cannot be made is a file that cannot be written,
// named, with the document given up; its metafile can still be written.
TEST_F(TovrelDeviceCanvasTest, APageTooLargeForABitmapIsAFileThatCannotBeWritten) {
  // 30,000 points are 40,000 pixels, more than a bitmap's side.
  tovrel.SetPageWidth(30000);
  tovrel.SetPageHeight(100);
  const struct {
    TOutputChannel channel;
    const char* name;
  } cases[] = {{TOutputChannel::chImage, "wide.bmp"}, {TOutputChannel::chImage, "wide.jpg"},
               {TOutputChannel::chTIFF, "wide.tif"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<EQuibError> error = RaisedError([&] { ProducePages(c.channel, c.name, 1); });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->ErrorNo(), 68);
    EXPECT_EQ(error->Param1(), File(c.name).string());
    EXPECT_FALSE(tovrel.Active());
    EXPECT_TRUE(tovrel.Aborted());
    EXPECT_FALSE(fs::exists(File(c.name)));
  }
  ProducePages(TOutputChannel::chImage, "wide.emf", 1);
  EXPECT_TRUE(fs::is_regular_file(File("wide.emf")));
}

// ---- TIFF files ---------------------------------------------------------------------------

TEST_F(TovrelDeviceCanvasTest, ATiffFileHoldsEveryPageAsGroup4AtOneBit) {
  tovrel.SetTiffCompressionScheme(TCompressionScheme::csCCITT);
  ProducePages(TOutputChannel::chTIFF, "out.tif", 3);
  EXPECT_EQ(tovrel.FirstPageFileName(), File("out.tif").string());
  const ToolResult info = RunTool("tiffinfo " + Quoted(File("out.tif")));
  EXPECT_EQ(info.Status, 0) << info.Output;
  std::size_t directories = 0;
  std::size_t groupFour = 0;
  std::size_t oneBit = 0;
  for (std::size_t at = 0; (at = info.Output.find("TIFF Directory", at)) != std::string::npos; ++at) ++directories;
  for (std::size_t at = 0; (at = info.Output.find("CCITT Group 4", at)) != std::string::npos; ++at) ++groupFour;
  for (std::size_t at = 0; (at = info.Output.find("Bits/Sample: 1\n", at)) != std::string::npos; ++at) ++oneBit;
  EXPECT_EQ(directories, 3u) << info.Output;
  EXPECT_EQ(groupFour, 3u) << info.Output;
  EXPECT_EQ(oneBit, 3u) << info.Output;
  // The scratch pages are gone; only the file is left.
  EXPECT_EQ(FilesInDir(), std::vector<std::string>{"out.tif"});
}

// The imaging library is bound once a process, so the document runs in a
// process of its own that starts with nothing bound.
TEST_F(TovrelDeviceCanvasTest, AMissingImagingLibraryIsNamedByATiffDocument) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const fs::path libraries = Dir() / "libraries";
        fs::create_directory(libraries);
        QuibEnvironment().LibraryPath = libraries.string();
        tovrel.SetTiffCompressionScheme(TCompressionScheme::csCCITT);
        const std::optional<EQuibError> error =
            RaisedError([&] { ProducePages(TOutputChannel::chTIFF, "fax.tif", 2); });
        const bool named = error.has_value() && error->ErrorNo() == 23 &&
                           error->Param1() == (libraries / "QuibLib.so").string();
        if (!named) std::cerr << (error ? error->Message() : std::string("no error")) << "\n";
        const bool abandoned = !tovrel.Active() && tovrel.Aborted() && FilesInDir() == std::vector<std::string>{"libraries"};
        if (!abandoned) std::cerr << "the document was not abandoned\n";
        std::exit(named && abandoned ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(TovrelDeviceCanvasTest, ATiffFileIsWrittenWholeOrNotAtAll) {
  ProducePages(TOutputChannel::chTIFF, "out.tif", 2);
  const std::vector<std::uint8_t> first = ReadBytes(File("out.tif"));
  // A new document replaces the file; it does not add to it.
  ProducePages(TOutputChannel::chTIFF, "out.tif", 2);
  EXPECT_EQ(ReadBytes(File("out.tif")), first);
  // A document given up half-way leaves the earlier file as it was.
  tovrel.BeginDoc();
  FillRect({100, 100, 300, 200}, Blue);
  tovrel.NewPage();
  tovrel.NewPage();
  tovrel.Abort();
  EXPECT_EQ(ReadBytes(File("out.tif")), first);
  EXPECT_EQ(FilesInDir(), std::vector<std::string>{"out.tif"});
}

// The scratch files of the temporary folder ("QuibTiff<pid>-<n>.tif").
std::vector<std::string> ScratchFiles(const fs::path& aFolder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(aFolder)) {
    const std::string name = entry.path().filename();
    if (name.starts_with("QuibTiff")) names.push_back(name);
  }
  std::ranges::sort(names);
  return names;
}

// A child process that runs `aWork`, says so through a pipe and then waits
// to be killed; -1 when it could not be started or did not get so far.
pid_t StartStoppedChild(const std::function<void()>& aWork) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return -1;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeEnds[0]);
    try {
      aWork();
    } catch (...) {
      ::_exit(2);
    }
    static_cast<void>(::write(pipeEnds[1], "s", 1));
    for (;;) ::pause();
  }
  ::close(pipeEnds[1]);
  char said = 0;
  ssize_t read = -1;
  while (child > 0 && (read = ::read(pipeEnds[0], &said, 1)) < 0 && errno == EINTR) {
  }
  ::close(pipeEnds[0]);
  if (child > 0 && read != 1) {
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    return -1;
  }
  return child;
}

void KillChild(pid_t aChild) {
  ::kill(aChild, SIGKILL);
  while (::waitpid(aChild, nullptr, 0) < 0 && errno == EINTR) {
  }
}

TEST_F(TovrelDeviceCanvasTest, TheNextTiffDocumentClearsTheScratchPagesOfAKilledWriter) {
  // A writer of a TIFF document killed after its first page: its scratch
  // file stays in the temporary folder.
  const pid_t killed = StartStoppedChild([&] {
    tovrel.SetChannel(TOutputChannel::chTIFF);
    tovrel.SetFileName(File("killed.tif").string());
    tovrel.BeginDoc();
    FillRect({100, 100, 300, 200}, Red);
    tovrel.NewPage();
  });
  ASSERT_GT(killed, 0);
  const std::vector<std::string> left = ScratchFiles(Dir());
  ASSERT_EQ(left.size(), 1u);
  EXPECT_TRUE(left[0].starts_with("QuibTiff" + std::to_string(killed) + "-")) << left[0];
  // While its writer lives, a document of another process leaves it.
  ProducePages(TOutputChannel::chTIFF, "out.tif", 2);
  EXPECT_EQ(ScratchFiles(Dir()), left);
  KillChild(killed);
  EXPECT_EQ(ScratchFiles(Dir()), left);

  // Another one whose process has ended, but which some process still
  // holds (a writer seen from another process-number space): it stays
  // while it is held.
  const pid_t ended = ::fork();
  if (ended == 0) ::_exit(0);
  ASSERT_GT(ended, 0);
  ::waitpid(ended, nullptr, 0);
  const std::string held = "QuibTiff" + std::to_string(ended) + "-7.tif";
  TestFolder::WriteBytes(File(held), "scratch pages");
  const pid_t holder = StartStoppedChild([&] {
    // Leaked on purpose: the hold lasts until the child is killed.
    new platform::FileHold(File(held).string());
  });
  ASSERT_GT(holder, 0);

  ProducePages(TOutputChannel::chTIFF, "out.tif", 2);
  EXPECT_EQ(ScratchFiles(Dir()), std::vector<std::string>{held});
  KillChild(holder);
  ProducePages(TOutputChannel::chTIFF, "out.tif", 1);
  EXPECT_EQ(ScratchFiles(Dir()), std::vector<std::string>{});
  EXPECT_TRUE(fs::is_regular_file(File("out.tif")));
}

// ---- Layers ---------------------------------------------------------------------------------

TEST_F(TovrelDeviceCanvasTest, ALayerAtOpacityZeroLeavesThePageAsItWas) {
  tovrel.SetChannel(TOutputChannel::chImage);
  tovrel.SetFileName(File("plain.bmp").string());
  tovrel.BeginDoc();
  FillRect({100, 100, 300, 200}, Red);
  tovrel.EndDoc();

  const auto layered = [&](const std::string& aName, int aOpacity) {
    tovrel.SetFileName(File(aName).string());
    tovrel.BeginDoc();
    FillRect({100, 100, 300, 200}, Red);
    TQuibLayer& layer = Canvas().CreateLayer();
    FillRect({200, 150, 400, 250}, Blue);
    layer.SetOpacity(aOpacity);
    layer.Put();
    tovrel.EndDoc();
  };
  layered("zero.bmp", 0);
  EXPECT_EQ(Bmp(File("zero.bmp")), Bmp(File("plain.bmp")));

  // At half opacity the blue lies half over red and half over white.
  layered("half.bmp", 50);
  const platform::TBitmap half = Bmp(File("half.bmp"));
  const platform::TColor overRed = half.Pixel(Px(250), Px(175));
  const platform::TColor overWhite = half.Pixel(Px(350), Px(225));
  EXPECT_NEAR(static_cast<int>(overRed & 0xFF), 128, 3);
  EXPECT_NEAR(static_cast<int>(overRed >> 16 & 0xFF), 128, 3);
  EXPECT_NEAR(static_cast<int>(overWhite & 0xFF), 128, 3);
  EXPECT_NEAR(static_cast<int>(overWhite >> 8 & 0xFF), 128, 3);
  EXPECT_EQ(overWhite >> 16 & 0xFF, 255u);
  // Untouched by the layer.
  EXPECT_EQ(half.Pixel(Px(150), Px(120)) & 0xFFFFFF, Red);
  EXPECT_EQ(half.Pixel(Px(500), Px(500)) & 0xFFFFFF, platform::clWhite);

  // An opaque layer without blending is stretched over the page as it is.
  layered("full.bmp", 100);
  EXPECT_EQ(Bmp(File("full.bmp")).Pixel(Px(250), Px(175)) & 0xFFFFFF, Blue);
}

TEST_F(TovrelDeviceCanvasTest, AShadowFallsBesideItsLayerAndTheEmfLeavesLayersOut) {
  tovrel.SetChannel(TOutputChannel::chImage);
  tovrel.SetFileName(File("shadow.bmp").string());
  tovrel.BeginDoc();
  TQuibLayer& layer = Canvas().CreateLayer();
  FillRect({100, 100, 200, 200}, Blue);
  layer.DropShadow(30, 30, 100);
  layer.Put();
  tovrel.EndDoc();
  const platform::TBitmap page = Bmp(File("shadow.bmp"));
  EXPECT_EQ(page.Pixel(Px(150), Px(150)) & 0xFFFFFF, Blue);
  // Inside the shadow only: dark.
  EXPECT_LT(page.Pixel(Px(215), Px(215)) & 0xFF, 40u);
  EXPECT_EQ(page.Pixel(Px(300), Px(300)) & 0xFFFFFF, platform::clWhite);

  tovrel.SetFileName(File("shadow.emf").string());
  tovrel.BeginDoc();
  FillRect({300, 300, 400, 400}, Red);
  TQuibLayer& again = Canvas().CreateLayer();
  FillRect({100, 100, 200, 200}, Blue);
  again.Put();
  tovrel.EndDoc();
  const platform::TBitmap emf =
      platform::RasterizeEmf(platform::TEmfMetafile::Read(ReadBytes(File("shadow.emf"))), Px(600), Px(800));
  EXPECT_EQ(emf.Pixel(Px(350), Px(350)) & 0xFFFFFF, Red);
  EXPECT_EQ(emf.Pixel(Px(150), Px(150)) & 0xFFFFFF, platform::clWhite);
}

TEST_F(TovrelDeviceCanvasTest, AFormFieldShowsAsASilverFrame) {
  tovrel.SetChannel(TOutputChannel::chImage);
  tovrel.SetFileName(File("field.bmp").string());
  tovrel.BeginDoc();
  TQuibEdit& edit = Canvas().CreateEditBox();
  ASSERT_EQ(edit.Put(TRect{100, 100, 300, 140}), TQuibVisualObjectStatus::stOk);
  const TRect frame = edit.ClientRect();
  tovrel.EndDoc();

  const platform::TBitmap page = Bmp(File("field.bmp"));
  const int middleY = Px((frame.Top + frame.Bottom) / 2);
  const int middleX = Px((frame.Left + frame.Right) / 2);
  // The left and top sides are silver, the inside and the page around stay white.
  EXPECT_EQ(page.Pixel(Px(frame.Left), middleY) & 0xFFFFFF, TTovrelCanvas::FieldFrameColor);
  EXPECT_EQ(page.Pixel(middleX, Px(frame.Top)) & 0xFFFFFF, TTovrelCanvas::FieldFrameColor);
  EXPECT_EQ(page.Pixel(middleX, middleY) & 0xFFFFFF, platform::clWhite);
  EXPECT_EQ(page.Pixel(Px(frame.Left) - 4, middleY) & 0xFFFFFF, platform::clWhite);
}

TEST_F(TovrelDeviceCanvasTest, TheBlendBitmapIsCappedOnEveryCanvas) {
  tovrel.SetChannel(TOutputChannel::chImage);
  auto& canvas = dynamic_cast<TTovrelCanvas&>(tovrel.Canvas());
  const platform::TPixelRect small = canvas.GetBlendRect({0, 0, 800, 1000});
  EXPECT_EQ(small.Right, 800);
  EXPECT_EQ(small.Bottom, 1000);
  // A page at 3200 % zoom.
  const platform::TPixelRect zoomed = canvas.GetBlendRect({0, 0, 25600, 34000});
  EXPECT_LE(std::int64_t{zoomed.Right} * zoomed.Bottom, TTovrelCanvas::MaxBlendPixels + 30000);
  EXPECT_NEAR(static_cast<double>(zoomed.Right) / zoomed.Bottom, 25600.0 / 34000.0, 0.01);
}

// ---- The canvas of no channel -------------------------------------------------------------------

TEST_F(TovrelDeviceCanvasTest, TheCanvasOfNoChannelBuildsPagesAndWritesNothing) {
  tovrel.SetChannel(TOutputChannel::chNone);
  ASSERT_NE(dynamic_cast<TTovrelCanvas*>(&tovrel.Canvas()), nullptr);
  tovrel.BeginDoc();
  FillRect({100, 100, 300, 200}, Red);
  auto& canvas = dynamic_cast<TTovrelCanvas&>(tovrel.Canvas());
  ASSERT_NE(canvas.ActivePage(), nullptr);
  const platform::TBitmap page = canvas.ActivePage()->Rendered();
  EXPECT_EQ(page.Pixel(Px(200), Px(150)) & 0xFFFFFF, Red);
  tovrel.EndDoc();
  EXPECT_TRUE(FilesInDir().empty());
}

// ---- Printing -------------------------------------------------------------------------------------

class TovrelPrinterCanvasTest : public TovrelDeviceCanvasTest {
 protected:
  TovrelPrinterCanvasTest() {
    printers.AddPrinter("Office");
    printers.defaultPrinter = "Office";
    // A coarse printer keeps the sheets small.
    printers.devices["Office"] = platform::PrinterDevice{150, 150, 1240, 1754, 25, 25, 1190, 1704};
  }
  // The 600 dpi A4 printer of the print system the tests describe.
  void UseFinePrinter() { printers.devices["Office"] = platform::PrinterDevice{600, 600, 4961, 7016, 100, 100, 4761, 6816}; }
  void Print(int aPages) {
    tovrel.SetChannel(TOutputChannel::chPrinter);
    tovrel.SetTitle("Absorber report");
    tovrel.BeginDoc();
    for (int page = 1; page <= aPages; ++page) {
      if (page > 1) tovrel.NewPage();
      FillRect({0, 0, 600, 800}, Red);
    }
    tovrel.EndDoc();
  }

  TJobPrintSystem jobs{printers};
  platform::ScopedPrintSystem jobsInstalled{jobs};
};

TEST_F(TovrelPrinterCanvasTest, EachPageCoversItsSheetInBandsWithinTheCap) {
  UseFinePrinter();
  Print(2);
  ASSERT_EQ(jobs.jobs.size(), 1u);
  const TRecordedJob& job = *jobs.jobs[0];
  EXPECT_EQ(job.Title, "Absorber report");
  EXPECT_TRUE(job.Finished);
  ASSERT_EQ(job.Sheets.size(), 2u);
  for (const TSheet& sheet : job.Sheets) {
    // 600 x 800 points at 600 dpi, the whole page, the margins included.
    EXPECT_EQ(sheet.PixelsDrawn, std::int64_t{5000} * 6667);
    EXPECT_GT(sheet.Bands, 1);
    EXPECT_LE(sheet.LargestBand, TTovrelCanvas::MaxBlendPixels);
    EXPECT_EQ(sheet.Centre, 0xFF0000u);
  }
  EXPECT_FALSE(tovrel.ActivePrinter().Printing());
  // The process's printer is its own again.
  EXPECT_NE(&platform::CurrentPrinter(), &tovrel.ActivePrinter());
}

TEST_F(TovrelPrinterCanvasTest, CollatedCopiesAreReplaysAndUncollatedOnesTheDriversCopies) {
  tovrel.CreateRecorder();
  tovrel.SetCopies(3);
  tovrel.SetCollate(true);
  Print(2);
  ASSERT_EQ(jobs.jobs.size(), 3u);
  for (const std::unique_ptr<TRecordedJob>& job : jobs.jobs) {
    EXPECT_EQ(job->Settings.Copies, 1);
    EXPECT_FALSE(job->Settings.Collate);
    EXPECT_EQ(job->Sheets.size(), 2u);
    EXPECT_TRUE(job->Finished);
  }
  EXPECT_EQ(tovrel.Copies(), 3);
  EXPECT_EQ(tovrel.Channel(), TOutputChannel::chPrinter);

  jobs.jobs.clear();
  tovrel.SetCollate(false);
  Print(2);
  ASSERT_EQ(jobs.jobs.size(), 1u);
  EXPECT_EQ(jobs.jobs[0]->Settings.Copies, 3);
}

TEST_F(TovrelPrinterCanvasTest, AnAbortWhileTheCopiesPrintEndsThatCopyAndLeavesTheComponentWhole) {
  tovrel.CreateRecorder();
  tovrel.SetCopies(3);
  tovrel.SetCollate(true);
  // The program gives up while the second copy prints (its pending
  // messages run between the pages).
  bool aborted = false;
  ui.onMessages = [&] {
    if (jobs.jobs.size() == 2 && !aborted) {
      aborted = true;
      tovrel.Abort();
    }
  };
  Print(2);
  EXPECT_TRUE(aborted);
  ASSERT_GE(jobs.jobs.size(), 2u);
  EXPECT_TRUE(jobs.jobs[0]->Finished);
  EXPECT_TRUE(jobs.jobs[1]->Aborted);
  for (const std::unique_ptr<TRecordedJob>& job : jobs.jobs) EXPECT_TRUE(job->Finished || job->Aborted);
  EXPECT_FALSE(tovrel.Active());
  EXPECT_FALSE(tovrel.ActivePrinter().Printing());
  EXPECT_EQ(tovrel.Copies(), 3);
  EXPECT_EQ(tovrel.Channel(), TOutputChannel::chPrinter);
  EXPECT_NE(tovrel.Recorder(), nullptr);
  // The component prints again afterwards.
  ui.onMessages = nullptr;
  jobs.jobs.clear();
  tovrel.SetCopies(1);
  Print(1);
  ASSERT_EQ(jobs.jobs.size(), 1u);
  EXPECT_TRUE(jobs.jobs[0]->Finished);
}

TEST_F(TovrelPrinterCanvasTest, ALandscapePageStartsASheetOfItsOwnSetUp) {
  tovrel.SetChannel(TOutputChannel::chPrinter);
  tovrel.BeginDoc();
  FillRect({0, 0, 600, 800}, Red);
  tovrel.NewSection(TPrinterOrientation::poLandscape, false);
  FillRect({0, 0, 800, 600}, Red);
  tovrel.EndDoc();
  ASSERT_EQ(jobs.jobs.size(), 1u);
  const TRecordedJob& job = *jobs.jobs[0];
  ASSERT_EQ(job.Sheets.size(), 2u);
  EXPECT_FALSE(job.Sheets[0].Landscape);
  EXPECT_TRUE(job.Sheets[1].Landscape);
  EXPECT_EQ(job.Sheets[1].Centre, 0xFF0000u);
}

TEST_F(TovrelPrinterCanvasTest, AnAbandonedDocumentAbortsItsJob) {
  tovrel.SetChannel(TOutputChannel::chPrinter);
  tovrel.BeginDoc();
  FillRect({0, 0, 600, 800}, Red);
  tovrel.Abort();
  ASSERT_EQ(jobs.jobs.size(), 1u);
  EXPECT_TRUE(jobs.jobs[0]->Aborted);
  EXPECT_FALSE(jobs.jobs[0]->Finished);
  EXPECT_TRUE(tovrel.Canvas().CanClose());
}

TEST_F(TovrelPrinterCanvasTest, AFinePrintersBlendBitmapStaysWithinTheCap) {
  UseFinePrinter();
  tovrel.SetChannel(TOutputChannel::chPrinter);
  auto& canvas = dynamic_cast<TPrinterCanvas&>(tovrel.Canvas());
  // An A4 sheet at 600 dpi.
  const platform::TPixelRect blend = canvas.GetBlendRect({0, 0, 4961, 7016});
  EXPECT_LE(std::int64_t{blend.Right} * blend.Bottom, TTovrelCanvas::MaxBlendPixels);
  EXPECT_GT(std::int64_t{blend.Right} * blend.Bottom, TTovrelCanvas::MaxBlendPixels * 9 / 10);

  // A page with a blending layer prints whole.
  tovrel.BeginDoc();
  FillRect({0, 0, 600, 800}, Red);
  TQuibLayer& layer = Canvas().CreateLayer();
  FillRect({0, 0, 600, 800}, Blue);
  layer.SetOpacity(50);
  layer.Put();
  tovrel.EndDoc();
  ASSERT_EQ(jobs.jobs.size(), 1u);
  const TSheet& sheet = jobs.jobs[0]->Sheets.at(0);
  EXPECT_LE(sheet.LargestBand, TTovrelCanvas::MaxBlendPixels);
  EXPECT_NEAR(static_cast<int>(sheet.Centre >> 16 & 0xFF), 128, 3);
  EXPECT_NEAR(static_cast<int>(sheet.Centre & 0xFF), 128, 3);
}

TEST_F(TovrelPrinterCanvasTest, ThePaperGoesToThePrinterByItsNumberOrAsAUserDefinedSize) {
  tovrel.SetChannel(TOutputChannel::chPrinter);
  tovrel.SetPaperSizeName("A4");
  tovrel.BeginDoc();
  FillRect({0, 0, 100, 100}, Red);
  tovrel.SetPaperSizeName("A3");
  tovrel.NewPage();
  // A size of its own makes the paper a custom one.
  tovrel.SetPageWidth(500);
  tovrel.SetPageHeight(700);
  tovrel.NewPage();
  tovrel.EndDoc();
  ASSERT_EQ(jobs.jobs.size(), 1u);
  const TRecordedJob& job = *jobs.jobs[0];
  ASSERT_EQ(job.Sheets.size(), 3u);
  struct Paper {
    int Number;
    int Width;
    int Height;
  };
  // The sizes in tenths of a millimetre, through the page's points.
  const auto tenths = [&](int aTenths) { return tovrel.UnitToTenth(tovrel.TenthToUnit(aTenths)); };
  const Paper papers[] = {{9, tenths(2100), tenths(2970)},
                          {8, tenths(2970), tenths(4200)},
                          {platform::UserDefinedPaperSize, tovrel.UnitToTenth(500), tovrel.UnitToTenth(700)}};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(job.Sheets[i].Settings.PaperSize, papers[i].Number);
    EXPECT_EQ(job.Sheets[i].Settings.PaperWidthTenths, papers[i].Width);
    EXPECT_EQ(job.Sheets[i].Settings.PaperHeightTenths, papers[i].Height);
  }
  EXPECT_EQ(job.Settings, job.Sheets[0].Settings);
}

// A printer that reports no printable area has no sheet to draw on: the
// page is not sent as printed, the document stops with the driver's error
// and the job is given up at the printer.
TEST_F(TovrelPrinterCanvasTest, APrinterWithoutAPrintableAreaIsAnErrorNotABlankSheet) {
  printers.devices["Office"] = platform::PrinterDevice{150, 150, 1240, 1754, 0, 0, 0, 0};
  tovrel.SetShrinkToMargins(true);
  const std::optional<EQuibError> error = RaisedError([&] { Print(1); });
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->ErrorNo(), 104);
  EXPECT_TRUE(tovrel.Aborted());
  ASSERT_EQ(jobs.jobs.size(), 1u);
  EXPECT_FALSE(jobs.jobs[0]->Finished);
  EXPECT_TRUE(jobs.jobs[0]->Aborted);
  EXPECT_EQ(jobs.jobs[0]->Sheets.at(0).PixelsDrawn, 0);
}

// A0 at 1200 dpi is wider than a bitmap can be: a long strip at 2400 dpi,
// 37,800 printer pixels wide, still reaches the printer to its last
// column, every pixel of the sheet drawn once.
TEST_F(TovrelPrinterCanvasTest, ASheetWiderThanABitmapIsPrintedInTilesToItsLastColumn) {
  printers.devices["Office"] = platform::PrinterDevice{2400, 2400, 37800, 1900, 0, 0, 37800, 1900};
  // The blue box begins at 33,333 pixels, beyond the first tile.
  jobs.probePoints = {{1000, 950}, {20000, 950}, {32766, 950}, {33400, 950}, {36000, 10}, {37700, 1800}};
  tovrel.SetChannel(TOutputChannel::chPrinter);
  tovrel.SetPageWidth(1134);  // 400 mm
  tovrel.SetPageHeight(57);   // 20 mm
  tovrel.BeginDoc();
  FillRect({0, 0, 100, 57}, Red);
  FillRect({1000, 0, 1134, 57}, Blue);
  tovrel.EndDoc();
  ASSERT_EQ(jobs.jobs.size(), 1u);
  const TRecordedJob& job = *jobs.jobs[0];
  EXPECT_TRUE(job.Finished);
  ASSERT_EQ(job.Sheets.size(), 1u);
  const TSheet& sheet = job.Sheets[0];
  EXPECT_EQ(sheet.PixelsDrawn, std::int64_t{37800} * 1900);
  EXPECT_LE(sheet.WidestBand, platform::TBitmap::MaxSide);
  EXPECT_LE(sheet.LargestBand, TTovrelCanvas::MaxBlendPixels);
  // Red on the left, white in the middle, blue beyond the widest bitmap.
  EXPECT_EQ(sheet.Probes, (std::vector<std::uint32_t>{0xFF0000, 0xFFFFFF, 0xFFFFFF, 0x0000FF, 0x0000FF, 0x0000FF}));
}

}  // namespace
}  // namespace quib::testing
