#pragma once
// The values a content object is described by: its status on the way from
// an object without source to a drawn one, the kind of its source, the
// identifiers of the content classes as the recorder numbers them, and the
// three reserved put positions that stand for places that are not points.

#include <cstdint>
#include <limits>

#include "docengine/core/values/QuibRect.h"

namespace quib {

// stNull       no source
// stAssigned   a source and a driver are chosen, nothing loaded
// stEmpty      the source holds nothing to show
// stLoaded     the source is loaded
// stTooWide    the layout does not fit in width
// stTooHigh    the layout does not fit in height and the object cannot break
// stPrepared   the layout is done and fits
// stBroken     drawn in part; the rest waits for Continue on another page
// stOk         drawn completely
enum class TQuibVisualObjectStatus : std::uint8_t {
  stNull,
  stAssigned,
  stEmpty,
  stLoaded,
  stTooWide,
  stTooHigh,
  stPrepared,
  stBroken,
  stOk,
};
inline constexpr std::size_t VisualObjectStatusCount = 9;

enum class TQuibVisualObjectSourceKind : std::uint8_t {
  srUnknown,  // to be settled
  srValue,    // a text, number, date or Boolean
  srFile,     // a file name
  srObject,   // an object: a platform control, graphic, list, data set or content object
};

// The content classes in the order the recorder numbers them (the byte of
// a creation record). Subclasses stand before their bases, so that the
// first class an object is an instance of is its most specific one.
enum class TQuibVisualObjectClassID : std::uint8_t {
  voQuibText,
  voQuibImage,
  voQuibBarcode,
  voQuibVectorImage,
  voQuibCell,
  voQuibGrid,
  voQuibBand,
  voQuibTable,
  voQuibLayer,
  voQuibNote,
  voQuibAttachment,
  voQuibMediaClip,
  voQuibSignature,
  voQuibEdit,
  voQuibMemo,
  voQuibCombo,
  voQuibList,
  voQuibCheck,
  voQuibRadioButton,
  voQuibRadioGroup,
  voQuibButton,
};
inline constexpr std::size_t VisualObjectClassCount = 21;

// Put positions that are not points; they are recorded as they are.
// At the canvas's current text position.
inline constexpr TPoint CurrentPosition{std::numeric_limits<std::int32_t>::min(),
                                        std::numeric_limits<std::int32_t>::min()};
// At the current text position, on a new line.
inline constexpr TPoint NewParagraphPosition{std::numeric_limits<std::int32_t>::min() + 1,
                                             std::numeric_limits<std::int32_t>::min() + 1};
// At the corner of the given rectangle where lines start.
inline constexpr TPoint RectangleOrigin{std::numeric_limits<std::int32_t>::min() + 2,
                                        std::numeric_limits<std::int32_t>::min() + 2};
// No rectangle.
inline constexpr TRect NoRectangle{};

}  // namespace quib
