// The runs of a rich text, as its driver hands them to a laying-out text:
// one paragraph of N words, every other one bold, so that every word is a
// run of its own and no paragraph end cuts the search for a run's end short.
// The time per character stays the same as N grows (the figure "BigO"
// reads N when it is linear).

#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>
#include <string>

#include "docengine/content/canvas/ContentClasses.h"
#include "docengine/content/text/RichTextDriver.h"
#include "docengine/content/text/Text.h"
#include "docengine/core/document/Quib.h"
#include "docengine/core/styles/RenderingManager.h"
#include "docengine/pdf/PdfCanvas.h"
#include "platform/ui/HeadlessUi.h"

namespace {

std::u16string Words(std::int64_t aCount) {
  std::u16string rtf = u"{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ";
  for (std::int64_t i = 0; i < aCount; ++i) rtf += i % 2 == 0 ? u"word " : u"{\\b bold} ";
  return rtf + u"}";
}

void BM_RichTextRuns(benchmark::State& bench) {
  quib::RegisterContentClasses();
  platform::HeadlessUi ui{"bench"};
  platform::ScopedUi installed{ui};
  quib::TQuib quib;
  quib.SetCanvas(std::make_unique<quib::TPdfCanvas>(quib));
  std::ostringstream out;
  quib.SetOutStream(&out);
  quib.BeginDoc();
  quib::TQuibText& text = quib.Canvas().CreateText(u"FontName=Arial;FontSize=10");
  text.Assign(quib::TQuibVariant::UString(Words(bench.range(0))));
  text.CheckAndLoad();
  auto& driver = dynamic_cast<quib::TQuibTextDriver_Rich&>(*text.Driver());
  driver.LoadBlock(true);
  quib::TRenderingManager style(quib.StyleContext());
  std::int64_t runs = 0;
  for (auto _ : bench) {
    for (std::int32_t p = 0; p < driver.RichText().Length();) {
      benchmark::DoNotOptimize(driver.NextRun(style, p));
      ++runs;
    }
  }
  bench.SetComplexityN(driver.RichText().Length());
  bench.counters["runs/s"] = benchmark::Counter(static_cast<double>(runs), benchmark::Counter::kIsRate);
  quib.Abort();
}

BENCHMARK(BM_RichTextRuns)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
