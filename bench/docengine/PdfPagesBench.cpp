// Writes a document of 1,000 A4 pages through the PDF canvas, each page
// ruled with 40 lines (as the report's tables are) and their numbers, under
// the normal and the high compression policy, and reports pages per second,
// the size of the file and the peak memory of the process. The file goes to
// a stream that only counts its bytes.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>

#include "docengine/core/Quib.h"
#include "docengine/pdf/PdfCanvas.h"
#include "docengine/pdf/PdfNumbers.h"
#include "platform/HeadlessUi.h"

namespace {

constexpr int PageCount = 1000;
constexpr int RulesPerPage = 40;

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

// The rules of a page as path operators, in points.
void RulePage(quib::TPdfCanvas& pdf, int page) {
  quib::TQuibMemoryStream& code = pdf.CurrentPdfCode();
  code.WriteLine("0.5 w");
  std::string line;
  for (int rule = 0; rule < RulesPerPage; ++rule) {
    const double y = 800.0 - rule * 18.75 - page % 7 * 0.125;
    line = "56.693 ";
    quib::AppendPdfNumber(line, y);
    line += " m 538.583 ";
    quib::AppendPdfNumber(line, y);
    line += " l S";
    code.WriteLine(line);
  }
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
  auto& pdf = static_cast<quib::TPdfCanvas&>(quib.Canvas());
  CountingBuffer counted;
  std::ostream out(&counted);
  quib.SetOutStream(&out);
  std::int64_t fileSize = 0;
  for (auto _ : bench) {
    const std::int64_t before = counted.Count();
    quib.BeginDoc();
    for (int page = 0; page < PageCount; ++page) {
      if (page > 0) quib.NewPage();
      RulePage(pdf, page);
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

// Argument: the compression policy (0 cpNormal, 1 cpHigh).
BENCHMARK(BM_PdfPages)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
