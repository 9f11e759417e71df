// Times one whole calculation of a construction: two porous layers on a light
// wall behind a perforated facing with a cloth, once per porous model, and
// the nine models in turn for the mean time per calculation.

#include <benchmark/benchmark.h>

#include <string>

#include "models/CalcState.h"
#include "models/Calculation.h"
#include "models/Facings.h"
#include "models/PorousModels.h"

namespace {

dz::TCalculationState BenchState() {
  dz::TCalculationState state;
  dz::SetConstructionDefaults(state);
  dz::ClearSpectra(state);
  state.FacingSet.PorousCloth = true;
  dz::PerforatedOpenArea(state.FacingSet.Perforated);
  return state;
}

dz::TCalculationOptions BenchOptions(int model) {
  dz::TCalculationOptions options;
  options.ModelIndex = model;
  options.TwoLayers = true;
  options.LightWall = true;
  options.FacingKind = dz::TFacingKind::fkPerforated;
  return options;
}

void BM_CalculationPerModel(benchmark::State& bench) {
  const int model = static_cast<int>(bench.range(0));
  dz::TCalculationState state = BenchState();
  const dz::TCalculationOptions options = BenchOptions(model);
  for (auto _ : bench) {
    dz::TCalculationOutcome outcome = dz::RunCalculation(state, options);
    benchmark::DoNotOptimize(outcome);
    benchmark::ClobberMemory();
  }
  bench.SetLabel(std::string(dz::PorousModels[static_cast<std::size_t>(model)].Caption));
}
BENCHMARK(BM_CalculationPerModel)->DenseRange(0, dz::kPorousModelCount - 1)->Unit(benchmark::kMicrosecond);

void BM_CalculationAllModels(benchmark::State& bench) {
  dz::TCalculationState state = BenchState();
  for (auto _ : bench) {
    for (int model = 0; model < dz::kPorousModelCount; ++model) {
      dz::TCalculationOutcome outcome = dz::RunCalculation(state, BenchOptions(model));
      benchmark::DoNotOptimize(outcome);
      benchmark::ClobberMemory();
    }
  }
  // Seconds per single calculation, averaged over the nine models.
  bench.counters["per_calculation"] = benchmark::Counter(
      dz::kPorousModelCount, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CalculationAllModels)->Unit(benchmark::kMicrosecond);

// The porous model alone, run on both layers as a calculation does.
void BM_PorousModelPair(benchmark::State& bench) {
  const int model = static_cast<int>(bench.range(0));
  dz::TCalculationState state = BenchState();
  for (auto _ : bench) {
    dz::RunPorousModel(model, state.SecondLayer, state.SecondLayerZc, state.SecondLayerG);
    dz::RunPorousModel(model, state.FirstLayer, state.FirstLayerZc, state.FirstLayerG);
    benchmark::ClobberMemory();
  }
  bench.SetLabel(std::string(dz::PorousModels[static_cast<std::size_t>(model)].Caption));
}
BENCHMARK(BM_PorousModelPair)->DenseRange(0, dz::kPorousModelCount - 1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
