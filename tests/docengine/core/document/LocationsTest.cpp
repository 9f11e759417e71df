// Named locations: defining them, resolving the destinations links ask
// for, and the destination objects of the PDF file.

#include <string>
#include <vector>

#include "docengine/core/text/AnsiText.h"
#include "docengine/core/recording/QuibDocument.h"
#include "tests/docengine/support/RecorderTestSupport.h"
#include "tests/docengine/core/resources/ResourceTestSupport.h"

namespace quib::testing {
namespace {

// The recorder's bytes from offset mark to the end, as hexadecimal text. Take mark from CodeSize()
// before the calls under test, so that only what they recorded is compared; an empty text then
// means that they recorded nothing.
std::string RecordedSince(const TQuib& quib, std::size_t mark) { return Hex(quib.Recorder()->Code().subspan(mark)); }

TEST_F(ResourceTest, DefineNameMakesALocationOnTheCurrentPageAndRecordsIt) {
  StartDocument(2);
  // A paragraph name is left pending on purpose: the check below that it is empty can then only
  // pass because DefineName cleared it.
  Canvas().SetNextParaName(u"Pending");
  const std::size_t mark = quib.Recorder()->CodeSize();
  Canvas().DefineName(30, 40, u"Intro");

  // The name was defined as "Intro" and is looked up in capitals, so this also shows that the
  // look-up ignores letter case.
  TQuibLocation* location = Canvas().FindNamedResource<TQuibLocation>(u"INTRO");
  ASSERT_NE(location, nullptr);
  EXPECT_EQ(location->ResID(), u"Loc1");
  EXPECT_EQ(location->PageNumber(), 2);
  EXPECT_EQ((TPoint{location->X(), location->Y()}), (TPoint{30, 40}));
  EXPECT_EQ(location->FitMode(), TDisplayFitMode::ftDefault);
  EXPECT_FALSE(location->InUse());
  EXPECT_TRUE(Canvas().NextParaName().empty());
  // Numbers are recorded as four bytes, lowest first: 1E000000 is the X of 30, 28000000 the Y of
  // 40, and 05000000 the length of the name, whose five letters follow.
  EXPECT_EQ(RecordedSince(quib, mark), Hex("07 1E000000 28000000 00 05000000 496E74726F"));
}

TEST_F(ResourceTest, DefineNameRefusesADefinedNameAndLayers) {
  StartDocument(1);
  Canvas().DefineName(0, 0, u"Intro");
  Canvas().DefineName(0, 0, u"Глава");
  // Taken after the two accepted definitions, so that the empty recording expected at the end
  // speaks of the refused calls alone.
  const std::size_t mark = quib.Recorder()->CodeSize();

  // Letters beyond ASCII have their letter case too.
  for (const std::u16string_view name : {u"iNTRO", u"ГЛАВА"}) {
    const auto duplicate = RaisedError([&] { Canvas().DefineName(5, 5, name); });
    ASSERT_TRUE(duplicate.has_value());
    EXPECT_EQ(duplicate->ErrorNo(), 19);
    // The error carries the name as this call spelled it, not as it was first defined.
    EXPECT_EQ(duplicate->Param1(), UnicodeToUtf8(name));
  }

  char layer = 0;
  // There is no layer object behind this address. It only makes the active layer non-null, and
  // nothing in the test may read through it.
  Canvas().SetActiveLayer(reinterpret_cast<TQuibLayer*>(&layer));
  const auto onLayer = RaisedError([&] { Canvas().DefineName(5, 5, u"Other"); });
  ASSERT_TRUE(onLayer.has_value());
  EXPECT_EQ(onLayer->ErrorNo(), 25);
  EXPECT_EQ(onLayer->Param1(), "DefineName");

  // Neither aborts the document nor leaves anything behind.
  EXPECT_TRUE(quib.Active());
  EXPECT_EQ(Resources().Count(), 2u);
  EXPECT_EQ(RecordedSince(quib, mark), "");
}

TEST_F(ResourceTest, RequestedDestinationsBecomeLocationsInUse) {
  StartDocument(1);
  Canvas().DefineName(30, 40, u"Intro");
  quib.NewPage();
  quib.NewPage();
  for (const char16_t* link : {u"intro", u"Intro|FitWidth", u"INTRO | fitpage", u"Intro|Zoom", u"page 3",
                               u"PAGE 2|ActualSize", u"PAGE 4", u"PAGE 0", u"PAGE two", u"Nowhere|FitPage"}) {
    // The requests are kept sorted, not in the order of insertion. That is why the warnings below
    // start with "Nowhere", followed by "PAGE 0", "PAGE 4" and "PAGE two", although "PAGE 4" goes
    // in first and "Nowhere" last.
    Canvas().ReqLocations().insert(link);
  }
  Canvas().CheckRequiredLocations();

  struct Expected {
    std::u16string name;
    std::int32_t page;
    TDisplayFitMode fit;
    TPoint point;
  };
  // The request "intro" finds the defined location, which keeps its point. A request with a part
  // after the bar, or for a page number, gets a location of its own at 0,0 under the name as
  // requested. "Zoom" is no fit mode, so that location keeps the default one.
  const std::vector<Expected> expected = {
      {u"Intro", 1, TDisplayFitMode::ftDefault, {30, 40}},
      {u"Intro|FitWidth", 1, TDisplayFitMode::ftWidth, {0, 0}},
      {u"INTRO | fitpage", 1, TDisplayFitMode::ftPage, {0, 0}},
      {u"Intro|Zoom", 1, TDisplayFitMode::ftDefault, {0, 0}},
      {u"page 3", 3, TDisplayFitMode::ftDefault, {0, 0}},
      {u"PAGE 2|ActualSize", 2, TDisplayFitMode::ftActualSize, {0, 0}},
  };
  for (const Expected& want : expected) {
    SCOPED_TRACE(UnicodeToUtf8(want.name));
    const TQuibLocation* location = Canvas().FindNamedResource<TQuibLocation>(want.name);
    ASSERT_NE(location, nullptr);
    // The look-up ignores letter case, so the exact spelling needs this check of its own.
    EXPECT_EQ(location->Name(), want.name);
    EXPECT_TRUE(location->InUse());
    EXPECT_EQ(location->PageNumber(), want.page);
    EXPECT_EQ(location->FitMode(), want.fit);
    EXPECT_EQ((TPoint{location->X(), location->Y()}), want.point);
  }
  // Of the ten requests, one reuses "Intro", five make new locations and four fail. That leaves
  // six resources, so a failed request adds none.
  EXPECT_EQ(Resources().Count(), expected.size());
  // Pages the document does not have are reported like unknown names, in
  // the order of the requests.
  EXPECT_EQ(Warnings(),
            (std::vector<std::string>{WarningText(TQuibMessage::LinkDestinationNotDefined, "Nowhere|FitPage"),
                                      WarningText(TQuibMessage::LinkDestinationNotDefined, "PAGE 0"),
                                      WarningText(TQuibMessage::LinkDestinationNotDefined, "PAGE 4"),
                                      WarningText(TQuibMessage::LinkDestinationNotDefined, "PAGE two")}));
  EXPECT_TRUE(quib.Active());
}

// A document produced twice: the counting pass, then its replay, which
// writes the file. The destinations resolve in the pass that is written,
// and what is missing is reported once.
TEST_F(ResourceTest, DestinationsResolveInADocumentMadeByAReplay) {
  // Both passes run the same calls. The document is left open, because the first pass is ended by
  // the caller and the second is examined while its resources are still there. The first NewPage
  // begins page 1, so "Intro" lies on page 1 and "PAGE 2" is the page after it.
  const auto produce = [&] {
    quib.BeginResourcedDocument();
    quib.NewPage();
    Canvas().DefineName(30, 40, u"Intro");
    quib.NewPage();
    for (const char16_t* link : {u"Intro", u"Intro|FitHeight", u"PAGE 2", u"Missing"}) {
      Canvas().ReqLocations().insert(link);
    }
    Canvas().CheckRequiredLocations();
  };

  Canvas().SetDummyOutput(true);
  produce();
  // "Missing" was already requested in this pass, yet nothing is reported: warnings wait for the
  // pass that writes.
  EXPECT_TRUE(Warnings().empty());
  quib.EndDocument();

  Canvas().SetDummyOutput(false);
  quib.StartPlaying();
  // Without a replay the second run would be an ordinary document and the checks below would prove
  // nothing about replays.
  ASSERT_TRUE(quib.IsPlaying());
  produce();
  // The locations of the counting pass went at the start of the replay;
  // those of the replay are the ones in use.
  ASSERT_EQ(Resources().Count(), 3u);
  for (std::size_t i = 0; i < Resources().Count(); ++i) EXPECT_TRUE(Resources()[i].InUse());
  EXPECT_EQ(Canvas().FindNamedResource<TQuibLocation>(u"Intro|FitHeight")->PageNumber(), 1);
  EXPECT_EQ(Canvas().FindNamedResource<TQuibLocation>(u"PAGE 2")->PageNumber(), 2);
  EXPECT_EQ(Warnings(), std::vector<std::string>{WarningText(TQuibMessage::LinkDestinationNotDefined, "Missing")});
}

TEST_F(ResourceTest, ALocationIsOneDestinationObjectPerFitMode) {
  StartDocument(2);
  // Object numbers of the pages in page order. The location is made on page 2, hence the 12 in
  // each expected line.
  Canvas().pageObjNos = {7, 12};
  struct Case {
    TDisplayFitMode fit;
    std::string line;
  };
  // X stays 72, while Y turns from 58 into 742, the two adding up to 800, because PDF measures
  // upwards from the bottom of the page. Each fit mode writes just the coordinates it needs: the
  // top for the width, the left edge for the height, none for the whole page.
  const Case cases[] = {
      {TDisplayFitMode::ftDefault, "/D[12 0 R/XYZ 72 742 null]"},
      {TDisplayFitMode::ftWidth, "/D[12 0 R/FitH 742]"},
      {TDisplayFitMode::ftHeight, "/D[12 0 R/FitV 72]"},
      {TDisplayFitMode::ftPage, "/D[12 0 R/Fit]"},
      {TDisplayFitMode::ftActualSize, "/D[12 0 R/XYZ 72 742 1]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.fit));
    Resources().PrepareForDocument(false);
    TQuibLocation& location = Resources().Make<TQuibLocation>(quib, 72, 58, u"Intro");
    location.SetFitMode(c.fit);
    Canvas().lines.clear();
    // Saving takes the next object number, so it is set back for each case to get 31 again.
    Canvas().nextObjNo = 31;
    location.SaveToPdf();
    EXPECT_EQ(Canvas().lines, (std::vector<std::string>{"31 0 obj", "<<", c.line, ">>", "endobj"}));
    EXPECT_EQ(location.PdfObjNo(), 31);
    EXPECT_TRUE(location.SavedToPdf());
  }
}

TEST_F(ResourceTest, ALocationGoesToItsPageAmongThoseWritten) {
  StartDocument(1);
  Canvas().pageObjNos = {7, 12, 15};
  TQuibLocation& location = Resources().Make<TQuibLocation>(quib, 10, 20, u"Intro");
  location.SetFitMode(TDisplayFitMode::ftPage);
  // Saves the location again and returns its destination line, the third one after the object's
  // heading and the opening brackets. The earlier lines are cleared first, or index 2 would still
  // show the first save.
  const auto written = [&] {
    Canvas().lines.clear();
    location.SaveToPdf();
    return Canvas().lines.at(2);
  };
  EXPECT_EQ(written(), "/D[7 0 R/Fit]");
  // A location made before any page goes to the last one.
  location.SetPageNumber(0);
  EXPECT_EQ(written(), "/D[15 0 R/Fit]");
  location.SetPageNumber(4);
  // Page 4 is one past the three object numbers, so saving raises an error that names the method
  // instead of writing a destination.
  EXPECT_EQ(RaisedError(written)->Param1(), "TQuibLocation.SaveToPdf");
}

}  // namespace
}  // namespace quib::testing
