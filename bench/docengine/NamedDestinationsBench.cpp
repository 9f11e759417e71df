// A generated document with thousands of named destinations: DefineName
// for 1,000 to 8,000 names (each a duplicate check, a new location and its
// identifier), and the whole document with the names spread over pages of
// 50 and a link to every name, written through the PDF canvas with its
// name tree.
// The time per name stays the same as the count grows; the figure to
// watch is the time of 8,000 names (well under 0.1 s).
//
// Time it on one core: taskset -c 2 bench_named_destinations

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "bench/docengine/BenchOutput.h"
#include "docengine/core/document/Quib.h"
#include "docengine/pdf/PdfCanvas.h"
#include "platform/ui/HeadlessUi.h"

namespace {

constexpr int NamesPerPage = 50;

// Names as a generated report makes them: a word and a number, in mixed
// letter case.
std::vector<std::u16string> Names(std::int64_t count) {
  std::vector<std::u16string> names;
  names.reserve(static_cast<std::size_t>(count));
  for (std::int64_t i = 0; i < count; ++i) {
    const std::string digits = std::to_string(i + 1);
    names.push_back(u"Section " + std::u16string(digits.begin(), digits.end()));
  }
  return names;
}

struct TBenchDocument {
  platform::HeadlessUi ui{"bench"};
  platform::ScopedUi installed{ui};
  quib::TQuib quib;
  bench::CountingBuffer counted;
  std::ostream out{&counted};

  TBenchDocument() {
    quib.SetCanvas(std::make_unique<quib::TPdfCanvas>(quib));
    quib.SetLengthUnit(quib::TLengthUnit::luPoint);
    quib.SetOutStream(&out);
  }

  // The names defined on pages of NamesPerPage, a link to each name on
  // the page after it.
  void Write(const std::vector<std::u16string>& names) {
    quib.BeginDoc();
    quib::TQuibCanvas& canvas = quib.Canvas();
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (i > 0 && i % NamesPerPage == 0) quib.NewPage();
      const auto y = static_cast<std::int32_t>(10 * (i % NamesPerPage));
      canvas.DefineName(0, y, names[i]);
      if (i >= NamesPerPage) canvas.SetLink(0, y, 100, y + 10, names[i - NamesPerPage]);
    }
    quib.EndDoc();
  }
};

// The DefineName calls alone, on one page.
void BM_DefineName(benchmark::State& bench) {
  const std::vector<std::u16string> names = Names(bench.range(0));
  TBenchDocument document;
  for (auto _ : bench) {
    bench.PauseTiming();
    document.quib.BeginDoc();
    bench.ResumeTiming();
    quib::TQuibCanvas& canvas = document.quib.Canvas();
    for (std::size_t i = 0; i < names.size(); ++i) canvas.DefineName(0, static_cast<std::int32_t>(i % 700), names[i]);
    bench.PauseTiming();
    document.quib.EndDoc();
    bench.ResumeTiming();
  }
  bench.SetComplexityN(bench.range(0));
  bench.counters["names/s"] =
      benchmark::Counter(static_cast<double>(bench.iterations() * bench.range(0)), benchmark::Counter::kIsRate);
}

void BM_LinkedNamedDestinations(benchmark::State& bench) {
  const std::vector<std::u16string> names = Names(bench.range(0));
  TBenchDocument document;
  for (auto _ : bench) document.Write(names);
  bench.SetComplexityN(bench.range(0));
  bench.counters["names/s"] =
      benchmark::Counter(static_cast<double>(bench.iterations() * bench.range(0)), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_DefineName)->RangeMultiplier(2)->Range(1000, 8000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_LinkedNamedDestinations)
    ->RangeMultiplier(2)
    ->Range(1000, 8000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace

BENCHMARK_MAIN();
