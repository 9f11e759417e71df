// Writes a document of 1,000 A4 pages through the PDF canvas, the workload
// the writer is compared on with other PDF libraries: every page holds 50
// lines of text in Liberation Sans at 10 points (Unicode text, so the font
// is embedded as a subset) and 13 ruled lines, under the high compression
// policy. The process keeps the C library's default heap settings. Prints
// pages per second (of the process's own time, so that a machine shared
// with other work counts only the time the writer had), the size of the
// file and the peak memory of the process (with the memory it had before
// the first document, for reference). The file goes to a stream that only
// counts its bytes.
//
// Time it on one core: taskset -c 2 bench_pdf_pages

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

#include "bench/docengine/BenchOutput.h"
#include "docengine/core/document/Quib.h"
#include "docengine/pdf/PdfCanvas.h"
#include "platform/ui/HeadlessUi.h"

namespace {

constexpr int PageCount = 1000;
constexpr int LinesPerPage = 50;
constexpr int RulesPerPage = 13;
// A4 in points, with margins of 56 points (about 20 mm); the text lines
// 14 points apart, the rules 56 points apart.
constexpr int PageWidth = 595;
constexpr int PageHeight = 842;
constexpr int Margin = 56;
constexpr int LineHeight = 14;
constexpr int RuleGap = 4 * LineHeight;

using bench::CountingBuffer;
using bench::ResidentKiB;

std::u16string Number(int value) {
  const std::string digits = std::to_string(value);
  return {digits.begin(), digits.end()};
}

// A line of text that names its page and line, with a few characters
// beyond Latin.
std::u16string LineText(int page, int line) {
  return u"Page " + Number(page + 1) + u", line " + Number(line + 1) +
         u": the quick brown fox jumps over the lazy dog \u2013 \u03b1\u03b2\u03b3";
}

void WritePage(quib::TQuibCanvas& canvas, int page) {
  for (int rule = 0; rule < RulesPerPage; ++rule) {
    const int y = Margin + rule * RuleGap;
    canvas.MoveTo(Margin, y);
    canvas.LineTo(PageWidth - Margin, y);
  }
  for (int line = 0; line < LinesPerPage; ++line) {
    canvas.TextOut(Margin, Margin + line * LineHeight + 2, LineText(page, line));
  }
}

void BM_PdfPages(benchmark::State& bench) {
  const std::int64_t residentBefore = ResidentKiB("VmRSS:");
  platform::HeadlessUi ui{"bench"};
  platform::ScopedUi installed{ui};
  quib::TQuib quib;
  quib.SetCanvas(std::make_unique<quib::TPdfCanvas>(quib));
  quib.SetLengthUnit(quib::TLengthUnit::luPoint);
  quib.SetPageWidth(PageWidth);
  quib.SetPageHeight(PageHeight);
  quib.SetCompressionPolicy(quib::TCompressionPolicy::cpHigh);
  quib.SetTextEncoding(quib::TTextEncoding::tcUnicode);
  quib.SetEmbedFonts(true);
  CountingBuffer counted;
  std::ostream out(&counted);
  quib.SetOutStream(&out);
  std::int64_t fileSize = 0;
  for (auto _ : bench) {
    const std::int64_t before = counted.Count();
    quib.BeginDoc();
    quib::TQuibCanvas& canvas = quib.Canvas();
    canvas.SetFontName(u"Liberation Sans");
    canvas.SetFontSize(10);
    for (int page = 0; page < PageCount; ++page) {
      if (page > 0) quib.NewPage();
      WritePage(canvas, page);
    }
    quib.EndDoc();
    fileSize = counted.Count() - before;
  }
  bench.counters["pages/s"] =
      benchmark::Counter(static_cast<double>(bench.iterations()) * PageCount, benchmark::Counter::kIsRate);
  bench.counters["file_MB"] = static_cast<double>(fileSize) / 1e6;
  bench.counters["peak_MB"] = static_cast<double>(ResidentKiB("VmHWM:")) * 1024 / 1e6;
  bench.counters["start_MB"] = static_cast<double>(residentBefore) * 1024 / 1e6;
}

BENCHMARK(BM_PdfPages)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
