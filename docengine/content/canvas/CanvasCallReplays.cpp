// The replays of older streams' records of canvas calls made through
// content objects.

#include "docengine/content/canvas/CanvasCallReplays.h"

#include <cstdint>
#include <memory>
#include <string>

#include "docengine/core/document/Quib.h"
#include "docengine/core/document/QuibCanvas.h"
#include "docengine/core/objects/QuibGraphics.h"
#include "docengine/core/recording/QuibDocument.h"
#include "docengine/core/resources/GraphicKinds.h"
#include "docengine/core/values/EnumValues.h"

namespace quib {
namespace {

// An enumeration the record holds as an integer; "108" beyond its values.
template <class E>
E EnumOfInteger(TContentReplay& aReplay, std::size_t aIndex) {
  const std::int32_t value = aReplay.Record().Integer(aIndex);
  if (value < 0 || value > static_cast<std::int32_t>(LastValue<E>())) {
    aReplay.RaiseDamaged(std::string(aReplay.Record().Info->Name) + " value " + std::to_string(value) +
                         " out of range");
  }
  return static_cast<E>(value);
}

// X1, Y1, X2, alignment, left counter, right counter and an integer that
// was never used; the left, middle and right texts.
void ReplayPageCounter(TContentReplay& aReplay) {
  const TDecodedRecord& r = aReplay.Record();
  const auto alignment = EnumOfInteger<THorzAlignment>(aReplay, 3);
  const auto leftCounter = EnumOfInteger<TPageCounter>(aReplay, 4);
  const auto rightCounter = EnumOfInteger<TPageCounter>(aReplay, 5);
  aReplay.Quib().Canvas().DrawPageCounter(r.Integer(0), r.Integer(1), r.Integer(2), alignment, r.String(7),
                                          leftCounter, r.String(8), rightCounter, r.String(9));
}

// The picture number and the rectangle: the document's picture of that
// number (counted from 0) stretched into the rectangle. A document without
// that picture draws nothing.
void ReplayPicture(TContentReplay& aReplay) {
  const TDecodedRecord& r = aReplay.Record();
  const std::shared_ptr<TGraphic> graphic =
      aReplay.Document().GetImageGraphic(OlderPictureResID(std::int64_t{r.Integer(0)} + 1));
  if (graphic == nullptr) return;
  aReplay.Quib().Canvas().StretchDraw(r.Rect(1), *graphic);
}

}  // namespace

void TCanvasCallReplays::ReplayRecord(TContentReplay& aReplay) {
  switch (aReplay.Record().OpCode()) {
    case TQuibOpCode::PageCounter:
      ReplayPageCounter(aReplay);
      return;
    case TQuibOpCode::Picture:
      ReplayPicture(aReplay);
      return;
    default:
      aReplay.RaiseDamaged(std::string(aReplay.Record().Info->Name) + " is no canvas call of content objects");
  }
}

}  // namespace quib
