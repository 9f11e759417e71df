// Writes a document of 1,000 A4 pages through the PDF canvas, each page
// ruled with 40 lines (as the report's tables are) and written with 40 rows
// of text, a heading and the page number: one-byte text in fonts the reader
// supplies (as the report writes it), or Unicode text (Greek and Cyrillic
// among it) with embedded subsets, under the normal and the high
// compression policy. Reports pages per second, the size of the file and
// the peak memory of the process. The file goes to a stream that only
// counts its bytes.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>

#include "docengine/core/Quib.h"
#include "docengine/pdf/PdfCanvas.h"
#include "platform/HeadlessUi.h"

namespace {

constexpr int PageCount = 1000;
constexpr int RowsPerPage = 40;
// Page geometry in points.
constexpr int Left = 57;
constexpr int Right = 539;
constexpr int FirstRow = 80;
constexpr int RowHeight = 18;

// Counts what is written and keeps nothing.
class CountingBuffer final : public std::streambuf {
 public:
  std::int64_t Count() const { return count_; }

 protected:
  int_type overflow(int_type c) override {
    if (!traits_type::eq_int_type(c, traits_type::eof())) ++count_;
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(const char*, std::streamsize n) override {
    count_ += n;
    return n;
  }

 private:
  std::int64_t count_ = 0;
};

std::u16string Number(int value) {
  const std::string digits = std::to_string(value);
  return {digits.begin(), digits.end()};
}

// A heading, the rules of a table with a row of text above each, and the
// page number.
void WritePage(quib::TQuibCanvas& canvas, int page, bool unicode) {
  canvas.SetFontName(u"Arial");
  canvas.SetFontBold(true);
  canvas.SetFontSize(14);
  canvas.TextOut(Left, 40, u"Absorption of the construction, page " + Number(page + 1));
  canvas.SetFontBold(false);
  canvas.SetFontSize(9);
  for (int row = 0; row < RowsPerPage; ++row) {
    const int y = FirstRow + row * RowHeight;
    canvas.MoveTo(Left, y + RowHeight);
    canvas.LineTo(Right, y + RowHeight);
    const std::u16string band = Number(50 + 5 * ((page + row) % 200));
    canvas.TextOut(Left + 2, y + 4, band + u" Hz");
    canvas.TextOut(Left + 90, y + 4, u"0." + Number(10 + (page * 7 + row * 13) % 90));
    canvas.TextOut(Left + 160, y + 4,
                   unicode ? u"\u03b1 (\u0441\u043b\u043e\u0439 " + Number(row + 1) + u")" : u"Layer " + Number(row + 1));
  }
  canvas.TextOut(Right - 40, 800, Number(page + 1) + u"/" + Number(PageCount));
}

std::int64_t PeakResidentKiB() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

void BM_PdfPages(benchmark::State& bench) {
  platform::HeadlessUi ui{"bench"};
  platform::ScopedUi installed{ui};
  quib::TQuib quib;
  quib.SetCanvas(std::make_unique<quib::TPdfCanvas>(quib));
  quib.SetLengthUnit(quib::TLengthUnit::luPoint);
  quib.SetPageWidth(595);
  quib.SetPageHeight(842);
  quib.SetCompressionPolicy(static_cast<quib::TCompressionPolicy>(bench.range(0)));
  const bool unicode = bench.range(1) != 0;
  quib.SetTextEncoding(unicode ? quib::TTextEncoding::tcUnicode : quib::TTextEncoding::tcAnsi);
  quib.SetEmbedFonts(unicode);
  CountingBuffer counted;
  std::ostream out(&counted);
  quib.SetOutStream(&out);
  std::int64_t fileSize = 0;
  for (auto _ : bench) {
    const std::int64_t before = counted.Count();
    quib.BeginDoc();
    for (int page = 0; page < PageCount; ++page) {
      if (page > 0) quib.NewPage();
      WritePage(quib.Canvas(), page, unicode);
    }
    quib.EndDoc();
    fileSize = counted.Count() - before;
  }
  bench.SetItemsProcessed(bench.iterations() * PageCount);
  bench.counters["pages/s"] = benchmark::Counter(static_cast<double>(bench.iterations()) * PageCount,
                                                 benchmark::Counter::kIsRate);
  bench.counters["file_KiB"] = static_cast<double>(fileSize) / 1024;
  bench.counters["peak_RSS_MiB"] = static_cast<double>(PeakResidentKiB()) / 1024;
}

// Arguments: the compression policy (0 cpNormal, 1 cpHigh) and the text
// (0 one-byte text, fonts not embedded; 1 Unicode text, fonts embedded).
BENCHMARK(BM_PdfPages)->ArgsProduct({{0, 1}, {0, 1}})->ArgNames({"policy", "unicode"})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
