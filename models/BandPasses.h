#pragma once
// A band loop split in two passes that fails exactly as the single loop would.

#include <exception>

#include "models/Bands.h"

namespace dz {

// Runs prepare(band) for bands 1 to 27 and then finish(band) for bands 1 to
// 27. The work of one band then overlaps with that of the next, where a
// single loop of prepare and finish keeps each band waiting on the one
// before. prepare must store nothing that outlives the call; when it fails in
// band k, finish still runs for bands 1 to k − 1 before the failure goes on,
// so what is stored and which failure is seen are those of the single loop.
template <typename Prepare, typename Finish>
void RunInTwoPasses(const Prepare& prepare, const Finish& finish) {
  int end = kLastBand + 1;
  std::exception_ptr failure;
  for (int band = kFirstModelBand; band <= kLastBand; ++band) {
    try {
      prepare(band);
    } catch (...) {
      end = band;
      failure = std::current_exception();
      break;
    }
  }
  for (int band = kFirstModelBand; band < end; ++band) finish(band);
  if (failure) std::rethrow_exception(failure);
}

}  // namespace dz
