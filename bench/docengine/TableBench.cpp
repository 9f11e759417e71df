// Puts a table of a tab-separated file of 2,500, 5,000 and 10,000 rows of 8
// columns (texts, integers and reals) through the PDF canvas with the
// table's default layout: a body header and footer on every page, the
// columns measured on the first 100 rows. Prints pages and rows per second
// (of the process's own time), the time per row, so that the three sizes
// show whether the cost grows with the rows alone, and the peak memory of
// the process (which only grows, so the sizes run from the smallest). The
// file goes to a stream that only counts its bytes.
//
// Time it on one core: taskset -c 2 bench_table

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>

#include "bench/docengine/BenchOutput.h"
#include "docengine/content/canvas/ContentClasses.h"
#include "docengine/content/tables/Table.h"
#include "docengine/core/document/Quib.h"
#include "docengine/core/text/AnsiText.h"
#include "docengine/pdf/PdfCanvas.h"
#include "platform/ui/HeadlessUi.h"

namespace {

constexpr int ColumnCount = 8;

using bench::CountingBuffer;
using bench::ResidentKiB;

// A file of a header line and aRows rows of 8 values.
std::filesystem::path WriteRows(int aRows) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("bench-table-" + std::to_string(aRows) + ".tsv");
  std::ofstream file(path, std::ios::binary);
  file << "Row\tCount\tPrice\tTown\tCode\tStock\tName\tWeight\r\n";
  char line[160];
  for (int i = 0; i < aRows; ++i) {
    std::snprintf(line, sizeof line, "Row %05d\t%d\t%d.%02d\tTown %d\tC-%04d\t%d\tName %d\t%d.%d\r\n", i, i % 997,
                  i % 500, i % 100, i % 37, i % 9973, (i * 7) % 1000, i % 211, i % 90, i % 10);
    file << line;
  }
  static_assert(ColumnCount == 8);
  return path;
}

void BM_Table(benchmark::State& bench) {
  const int rows = static_cast<int>(bench.range(0));
  quib::RegisterContentClasses();
  const std::filesystem::path data = WriteRows(rows);
  platform::HeadlessUi ui{"bench"};
  platform::ScopedUi installed{ui};
  quib::TQuib quib;
  quib.SetCanvas(std::make_unique<quib::TPdfCanvas>(quib));
  quib.SetPageWidth(2100);
  quib.SetPageHeight(2970);
  CountingBuffer counted;
  std::ostream out(&counted);
  quib.SetOutStream(&out);
  int pages = 0;
  std::int64_t fileSize = 0;
  for (auto _ : bench) {
    const std::int64_t before = counted.Count();
    quib.BeginDoc();
    quib::TQuibTable& table = quib.Canvas().CreateTable(u"FontName=Arial;FontSize=9");
    table.Assign(quib::TQuibVariant::UString(quib::Utf8ToUnicode(data.string())));
    table.Put(true);
    pages = quib.PageNumber();
    quib.EndDoc();
    fileSize = counted.Count() - before;
  }
  std::filesystem::remove(data);
  const double runs = static_cast<double>(bench.iterations());
  bench.counters["pages"] = pages;
  bench.counters["pages/s"] = benchmark::Counter(runs * pages, benchmark::Counter::kIsRate);
  bench.counters["rows/s"] = benchmark::Counter(runs * rows, benchmark::Counter::kIsRate);
  bench.counters["time/row"] = benchmark::Counter(runs * rows, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  bench.counters["file_MB"] = static_cast<double>(fileSize) / 1e6;
  bench.counters["peak_MB"] = static_cast<double>(ResidentKiB("VmHWM:")) * 1024 / 1e6;
}

BENCHMARK(BM_Table)->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
