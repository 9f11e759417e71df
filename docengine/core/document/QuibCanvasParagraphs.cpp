// TQuibCanvas: the flowing-text position between paragraphs.

#include "docengine/core/document/QuibCanvas.h"

namespace quib {

void TQuibCanvas::NewPara(std::int32_t aSpaceBefore) {
  const std::int32_t y = FNewParaY + aSpaceBefore;
  AssignTextState(GetLeadingMargin(), y, false, y);
}

}  // namespace quib
