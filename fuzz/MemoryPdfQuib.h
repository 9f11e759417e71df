#pragma once
// A component whose PDF canvas writes the document into a stream the caller
// keeps, with a fixed date and file identifier, so that the same calls give
// the same bytes: what the play target replays into and what the seed
// recordings are made with.

#include <memory>
#include <ostream>

#include "docengine/core/document/Quib.h"
#include "docengine/pdf/PdfCanvas.h"

namespace quib::fuzzing {

class TMemoryPdfQuib : public TQuib {
 public:
  // `aOutput` must outlive the component.
  explicit TMemoryPdfQuib(std::ostream& aOutput) {
    auto canvas = std::make_unique<TPdfCanvas>(*this);
    canvas->SetFixedIdentity(TPdfFixedIdentity{45296.0, "0123456789abcdef"});
    SetCanvas(std::move(canvas));
    SetOutStream(&aOutput);
  }
};

}  // namespace quib::fuzzing
