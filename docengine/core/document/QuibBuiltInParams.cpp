// TQuib's built-in text parameters.

#include <cmath>

#include "docengine/core/text/AnsiText.h"
#include "docengine/core/settings/BuiltInParams.h"
#include "docengine/core/document/Quib.h"
#include "docengine/core/document/QuibCanvas.h"
#include "docengine/core/recording/QuibDocument.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/environment/SystemClock.h"

namespace quib {

// The index is both a position in BuiltInParamNames and a TBuiltInParam value, so the two must
// keep the same order. Each call works out its value anew.
TQuibVariant TQuib::BuiltInParamValue(int aIndex) const {
  if (aIndex < 0 || aIndex >= static_cast<int>(BuiltInParamNames.size())) {
    RaiseQuibError(TQuibMessage::InvalidArgument, "Index", "BuiltInParamValue");
  }
  // While the component replays with the final counters, the page being
  // replayed is the one the texts are about.
  const bool replayed = IsPlaying() && FPageCountersValid;
  // Without valid final counters the component's own running numbers serve, even during a replay.
  const std::int32_t pageNumber = replayed ? FPlayer->PlayingPageNumber() : FPageNumber;
  const std::int32_t pageInChapter = replayed ? FPlayer->PlayingPageNumberInChapter() : FPageNumberInChapter;
  const std::int32_t chapter = replayed ? FPlayer->PlayingChapterNumber() : FChapterNumber;
  // Chapters count from 1 but the counters from 0: chapter 3 reads entry 2. Chapter 0, or one past
  // the last counter, has 0 pages.
  const std::int32_t chapterPages = chapter >= 1 && chapter <= FChapterPageCounters.Count()
                                        ? static_cast<std::int32_t>(FChapterPageCounters[chapter - 1])
                                        : 0;
  const auto integer = [](std::int32_t value) { return TQuibVariant::Integer(value); };

  switch (static_cast<TBuiltInParam>(aIndex)) {
    case TBuiltInParam::bpPageNumber:
      return integer(pageNumber);
    case TBuiltInParam::bpPageCount:
      return integer(FPageCount);
    case TBuiltInParam::bpPageNumberInChapter:
      return integer(pageInChapter);
    case TBuiltInParam::bpPageCountInChapter:
      return integer(chapterPages);
    case TBuiltInParam::bpChapterNumber:
      return integer(chapter);
    case TBuiltInParam::bpChapterCount:
      return integer(FChapterPageCounters.Count());
    case TBuiltInParam::bpFrontNumber:
      // Derived from the page number picked above, so it follows a replay too.
      return integer(FrontNumber(pageNumber));
    case TBuiltInParam::bpFrontCount:
      return integer(FrontCount(FPageCount));
    case TBuiltInParam::bpFrontNumberInChapter:
      return integer(FrontNumber(pageInChapter));
    case TBuiltInParam::bpFrontCountInChapter:
      return integer(FrontCount(chapterPages));
    case TBuiltInParam::bpParaNumber:
      return integer(Canvas().ParaNumber());
    case TBuiltInParam::bpDate:
      // The whole part of a TDateTime is the day and the fraction the time: 45000.75 gives 45000
      // here and 0.75 for bpTime.
      return TQuibVariant::Date(std::floor(CurrentDateTime()));
    case TBuiltInParam::bpTime: {
      const TDateTime now = CurrentDateTime();
      // Both terms use one clock reading; with two, midnight passing in between could give a
      // negative time, such as 45000.99 less 45001.
      return TQuibVariant::Date(now - std::floor(now));
    }
    case TBuiltInParam::bpDateTime:
      return TQuibVariant::Date(CurrentDateTime());
    case TBuiltInParam::bpTitle:
      return TQuibVariant::UString(Utf8ToUnicode(FTitle));
    case TBuiltInParam::bpAuthor:
      return TQuibVariant::UString(Utf8ToUnicode(FAuthor));
    case TBuiltInParam::bpSubject:
      return TQuibVariant::UString(Utf8ToUnicode(FSubject));
  }
  // Reached when an index passes the range check but has no case above, as after adding a name
  // without its case.
  RaiseQuibError(TQuibMessage::InternalError, "TQuib.BuiltInParamValue");
}

}  // namespace quib
