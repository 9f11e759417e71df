// TQuibCanvas: texts drawn into a rectangle of the page through a temporary
// text object, and the page counter made of them.

#include <array>
#include <cstddef>
#include <string>
#include <utility>

#include "docengine/content/text/NoPageFeed.h"
#include "docengine/content/text/Text.h"
#include "docengine/core/document/Quib.h"
#include "docengine/core/document/QuibCanvas.h"
#include "docengine/core/values/EnumValues.h"

namespace quib {
namespace {

// The parameter a counter's field names, by counter (pgNone has none).
constexpr std::array<std::u16string_view, 11> CounterParams{
    u"",
    u"%PageNumber",
    u"%PageCount",
    u"%PageNumberInChapter",
    u"%PageCountInChapter",
    u"%ChapterNumber",
    u"%ChapterCount",
    u"%FrontNumber",
    u"%FrontCount",
    u"%FrontNumberInChapter",
    u"%FrontCountInChapter",
};

// The picture of a number format; pf1 has none.
constexpr std::array<std::u16string_view, 8> NumberPictures{u"", u"#00", u"#000", u"#0000", u"A", u"a", u"I", u"i"};

// The enum value is the index and is not checked, so the order of NumberPictures must follow that
// of TPageNumberFormat, and a new format needs an entry there.
std::u16string_view PictureOf(TPageNumberFormat aFormat) {
  return NumberPictures[static_cast<std::size_t>(aFormat)];
}

// A temporary text of aText without border or background, its lines not
// trimmed, set up by aSetUp and put by aPut, then freed (also when either
// fails).
template <class SetUp>
void PutTemporaryText(TQuibCanvas& aCanvas, std::u16string_view aText, const SetUp& aSetUpAndPut) {
  // Created before the try block, because a failed creation leaves nothing to free.
  auto& text = static_cast<TQuibText&>(aCanvas.CreateVisualObject(TQuibText::ClassInfo, nullptr, false, {}));
  try {
    text.SetBorderStyle(TQuibBorderStyle::brNone);
    text.SetBrushStyle(platform::TBrushStyle::bsClear);
    text.Assign(TQuibVariant::UString(TQuibRenderingObject::NoFile(aText)));
    text.SetMustTrimLines(false);
    // Runs after the defaults above, so a caller can override them. It also has to do the put, as
    // the text is freed right afterwards.
    aSetUpAndPut(text);
  } catch (...) {
    text.Free();
    throw;
  }
  text.Free();
}

}  // namespace

// Draws aText into the box and returns the length of what was left over. A zero aY1 stands for the
// current text line and a zero aY2 for the page height, so neither can be given as a literal
// coordinate of 0.
std::int32_t TQuibCanvas::DrawText(std::int32_t aX1, std::int32_t aY1, std::int32_t aX2, std::int32_t aY2,
                                   THorzAlignment aAlignment, TVertAlignment aVertAlignment,
                                   std::u16string_view aText) {
  TQuib& quib = Quib();
  const std::int32_t top = aY1 == 0 ? TextY() : aY1;
  const std::int32_t bottom = aY2 == 0 ? quib.PageHeight() : aY2;
  std::int32_t remaining = 0;
  {
    const TNoPageFeed noPageFeed(quib);
    PutTemporaryText(*this, aText, [&](TQuibText& text) {
      text.SetAlignment(aAlignment);
      text.SetVertAlignment(aVertAlignment);
      // The exchange empties FNextParaName, so a pending name goes to one text and not to the next
      // as well.
      if (!FNextParaName.empty()) text.SetLocationName(std::exchange(FNextParaName, {}));
      text.SetAlwaysShow(true);
      text.Put(aX1, top, aX2, bottom);
      // Read inside the callback, while the text still exists; PutTemporaryText frees it before
      // returning.
      remaining = text.RemainingTextLength();
    });
  }
  // FNewParaY is read after the put, so writing goes on from the line the put left there.
  SetTextPos({0, FNewParaY});
  return remaining;
}

// Builds the text with fields in braces. The tags "Page ", " of " and "." with pgPageNumber and
// pgPageCount give "Page {%PageNumber} of {%PageCount}."; with the picture "#00" the first field
// becomes {%PageNumber:#00}.
std::u16string TQuibCanvas::PageCounterText(std::u16string_view aLeftTag, TPageCounter aLeftCounter,
                                            std::u16string_view aMiddleTag, TPageCounter aRightCounter,
                                            std::u16string_view aRightTag) const {
  const TQuib& quib = Quib();
  const auto field = [&quib](TPageCounter aCounter) {
    // The counter indexes CounterParams directly, so the table must keep the enum's order. pgNone
    // would give an empty pair of braces, which is why it is tested before each call.
    std::u16string text = u"{" + std::u16string(CounterParams[static_cast<std::size_t>(aCounter)]);
    std::u16string_view picture;
    // Numbers take a picture, chapter numbers from a format of their own; the counts fall to the
    // default and are written without one.
    switch (aCounter) {
      case TPageCounter::pgPageNumber:
      case TPageCounter::pgPageNumberInChapter:
      case TPageCounter::pgFrontNumber:
      case TPageCounter::pgFrontNumberInChapter:
        picture = PictureOf(quib.PageNumberFormat());
        break;
      case TPageCounter::pgChapterNumber:
        picture = PictureOf(quib.ChapterNumberFormat());
        break;
      default:
        break;
    }
    if (!picture.empty()) text += u":" + std::u16string(picture);
    return text + u"}";
  };
  std::u16string text(aLeftTag);
  if (aLeftCounter != TPageCounter::pgNone) text += field(aLeftCounter);
  // The middle tag belongs to the right counter: when that is pgNone, the tag is left out as well.
  if (aRightCounter != TPageCounter::pgNone) text += std::u16string(aMiddleTag) + field(aRightCounter);
  return text + std::u16string(aRightTag);
}

// A zero aY1 means the current text line and a zero aX2 the page width. The box always reaches
// down to the page height, with the counter at its top.
void TQuibCanvas::DrawPageCounter(std::int32_t aX1, std::int32_t aY1, std::int32_t aX2, THorzAlignment aAlignment,
                                  std::u16string_view aLeftTag, TPageCounter aLeftCounter,
                                  std::u16string_view aMiddleTag, TPageCounter aRightCounter,
                                  std::u16string_view aRightTag) {
  TQuib& quib = Quib();
  const std::int32_t top = aY1 == 0 ? TextY() : aY1;
  const std::int32_t right = aX2 == 0 ? quib.PageWidth() : aX2;
  {
    const TNoPageFeed noPageFeed(quib);
    PutTemporaryText(*this, PageCounterText(aLeftTag, aLeftCounter, aMiddleTag, aRightCounter, aRightTag),
                     [&](TQuibText& text) {
                       text.SetAlignment(aAlignment);
                       text.SetVertAlignment(TVertAlignment::vaTop);
                       text.Put(aX1, top, right, quib.PageHeight());
                     });
  }
  // Called after the block has ended, so that the step to a new paragraph is no longer under
  // TNoPageFeed.
  NewPara(0);
}

}  // namespace quib
