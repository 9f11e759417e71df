// A document of 100 A4 pages of text, rules and filled boxes made by the
// concrete component on its metafile channels: once as JPEG page files and
// once as one multi-page TIFF file (LZW, and CCITT Group 4 at one bit).
// Prints pages per second (of the process's own time) and the peak memory
// of the process, which only grows, so the cheaper channel runs first.
//
// Time it on one core: taskset -c 2 bench_device_pages

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "bench/docengine/BenchOutput.h"
#include "docengine/content/canvas/ContentClasses.h"
#include "docengine/core/document/QuibCanvas.h"
#include "docengine/core/environment/QuibEnvironment.h"
#include "docengine/core/streams/CompressionScheme.h"
#include "docengine/core/text/AnsiText.h"
#include "docengine/devices/Tovrel.h"
#include "platform/ui/HeadlessUi.h"

namespace {

constexpr int PageCount = 100;

using bench::ResidentKiB;

std::int64_t FolderBytes(const std::filesystem::path& aFolder) {
  std::int64_t bytes = 0;
  for (const auto& entry : std::filesystem::directory_iterator(aFolder)) {
    bytes += static_cast<std::int64_t>(entry.file_size());
  }
  return bytes;
}

// Forty lines of text under a heading, a rule between them and a box.
void DrawPage(quib::TQuibCanvas& aCanvas, int aPage) {
  aCanvas.SetBrushStyle(quib::TBrushStyle::bsSolid);
  aCanvas.SetBrushColor(0xE0E0FF);
  aCanvas.FillRect({150, 150, 1950, 350});
  aCanvas.TextOut(200, 200, u"Absorption report, page " + quib::Utf8ToUnicode(std::to_string(aPage)));
  for (int line = 0; line < 40; ++line) {
    const int y = 450 + line * 55;
    aCanvas.TextOut(200, y, u"Band 250 Hz   alpha 0.45   Z = 1.23 - 0.87j   the third column of figures");
    aCanvas.MoveTo(200, y + 48);
    aCanvas.LineTo(1900, y + 48);
  }
  aCanvas.Rectangle(1500, 2600, 1900, 2800);
}

void Produce(quib::TTovrel& aTovrel) {
  aTovrel.BeginDoc();
  for (int page = 1; page <= PageCount; ++page) {
    if (page > 1) aTovrel.NewPage();
    DrawPage(aTovrel.Canvas(), page);
  }
  aTovrel.EndDoc();
}

void RunChannel(benchmark::State& bench, quib::TOutputChannel aChannel, const std::string& aFileName,
                quib::TCompressionScheme aScheme) {
  quib::RegisterContentClasses();
  quib::QuibEnvironment().LibraryPath = QUIB_BENCH_COMPANION_DIR;
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("bench-device-pages-" + std::to_string(::getpid()));
  platform::HeadlessUi ui{"bench"};
  platform::ScopedUi installed{ui};
  quib::TTovrel tovrel;
  tovrel.SetChannel(aChannel);
  tovrel.SetTempDir(folder.string());
  tovrel.SetPageWidth(2100);
  tovrel.SetPageHeight(2970);
  tovrel.SetTiffCompressionScheme(aScheme);
  std::int64_t bytes = 0;
  for (auto _ : bench) {
    bench.PauseTiming();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    tovrel.SetFileName((folder / aFileName).string());
    bench.ResumeTiming();
    Produce(tovrel);
    bench.PauseTiming();
    bytes = FolderBytes(folder);
    bench.ResumeTiming();
  }
  std::filesystem::remove_all(folder);
  const double runs = static_cast<double>(bench.iterations());
  bench.counters["pages/s"] = benchmark::Counter(runs * PageCount, benchmark::Counter::kIsRate);
  bench.counters["output_MB"] = static_cast<double>(bytes) / 1e6;
  bench.counters["peak_MB"] = static_cast<double>(ResidentKiB("VmHWM:")) * 1024 / 1e6;
}

void BM_JpegPages(benchmark::State& bench) {
  RunChannel(bench, quib::TOutputChannel::chImage, "report.jpg", quib::TCompressionScheme::csAuto);
}
void BM_TiffLzw(benchmark::State& bench) {
  RunChannel(bench, quib::TOutputChannel::chTIFF, "report.tif", quib::TCompressionScheme::csLZW);
}
void BM_TiffGroup4(benchmark::State& bench) {
  RunChannel(bench, quib::TOutputChannel::chTIFF, "report.tif", quib::TCompressionScheme::csCCITT);
}

BENCHMARK(BM_JpegPages)->Unit(benchmark::kMillisecond)->Iterations(2)->MeasureProcessCPUTime();
BENCHMARK(BM_TiffLzw)->Unit(benchmark::kMillisecond)->Iterations(2)->MeasureProcessCPUTime();
BENCHMARK(BM_TiffGroup4)->Unit(benchmark::kMillisecond)->Iterations(2)->MeasureProcessCPUTime();

}  // namespace

BENCHMARK_MAIN();
