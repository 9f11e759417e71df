#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "docengine/content/canvas/ContentClasses.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/styles/RenderingProperties.h"
#include "docengine/core/values/EnumValues.h"
#include "tests/docengine/core/document/LifecycleTestSupport.h"

namespace quib::testing {
namespace {

class PlayerTest : public LifecycleTest {
 protected:
  // Records a document of `pages` pages; `onPage` runs on each page with
  // its number. Returns the recorded bytes.
  std::vector<std::byte> Record(int pages, const std::function<void(int)>& onPage = {}) {
    quib.CreateRecorder();
    quib.BeginDoc();
    for (int page = 1; page <= pages; ++page) {
      if (page > 1) quib.NewPage();
      if (onPage) onPage(page);
    }
    quib.EndDoc();
    const auto code = quib.Recorder()->Code();
    return {code.begin(), code.end()};
  }

  TQuibCanvas& Canvas() { return quib.Canvas(); }
};

TEST_F(PlayerTest, ARecordingReplayedWithReRecordingGivesIdenticalBytes) {
  Canvas().DefineStyle(u"Heading", u"FontSize=16;FontBold=1");
  // Where a current-object record naming the canvas, which is current
  // already, is written by hand.
  std::size_t bareRecord = 0;
  const std::vector<std::byte> original = Record(3, [&](int page) {
    TQuibCanvas& canvas = Canvas();
    switch (page) {
      case 1:
        canvas.SetFontSize(14);
        canvas.SetTextDirection(TTextDirection::diRightToLeft);
        canvas.SetBaselineOffset(3);
        canvas.SetFontStyle({platform::TFontStyle::fsItalic});
        canvas.SetMargins(100);
        canvas.SetBrushColor(0x8000000F);  // a system colour, negative as a stored integer
        canvas.DefineStyle(u"Note", u"FontSize", TQuibVariant::Integer(8));
        canvas.DefineStyle(u"Quote", u"FontItalic=1;LeftIndent=50");
        canvas.SetTextPos({500, 700});
        canvas.DefineName(500, 700, u"Start");
        canvas.SetBookmark(500, 700, u"Introduction", 1, true);
        quib.SetJpegQuality(50);
        quib.SetPageNumberFormat(TPageNumberFormat::pfUpcaseRoman, TPageNumberFormat::pf01);
        quib.NewPage(true);
        break;
      case 2:
        canvas.SetStyle(u"Heading");
        bareRecord = quib.Recorder()->CodeSize();
        quib.Recorder()->WriteRecord<TQuibOpCode::CurrentObject>(TRecordedObjectRef::Canvas());
        quib.SetOrientation(TPrinterOrientation::poLandscape);
        break;
      default:
        canvas.SetTextPos({10, 20});
        canvas.SetTextDirection(TTextDirection::diRightToLeft);
        canvas.SetBaselineOffset(3);
        canvas.SetFontSize(65535);  // the largest size a replay takes
        break;
    }
  });
  const std::string written = Output();
  ASSERT_EQ(written, OnePassOutput(4));

  // A component set up as this one was when it began the document.
  LifecycleQuib other;
  other.SetFileName((Dir() / "other.pdf").string());
  other.Canvas().DefineStyle(u"Heading", u"FontSize=16;FontBold=1");
  other.CreateRecorder();
  TQuibDocument player(&other);
  player.AssignCode(original);
  player.Play(other, 1, ToTheEnd, /*ResetPlayer=*/true, /*ResetRecorder=*/false, /*ResetPageCounters=*/true,
              /*DoEndDoc=*/true);
  // The records replayed are recorded again as they were; a current-object
  // record that no record follows is not: the records recorded again name
  // their objects themselves.
  std::vector<std::byte> expected = original;
  expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(bareRecord),
                 expected.begin() + static_cast<std::ptrdiff_t>(bareRecord + 5));
  EXPECT_EQ(Hex(other.Recorder()->Code()), Hex(expected));
  EXPECT_EQ(FileText(Dir() / "other.pdf"), written);
  // The values reached the objects they were set on.
  EXPECT_EQ(other.Canvas().TextDirection(), TTextDirection::diRightToLeft);
  EXPECT_EQ(other.Canvas().BaselineOffset(), 3);
  EXPECT_EQ(other.JpegQuality(), 50);
  EXPECT_EQ(other.PageNumberFormat(), TPageNumberFormat::pfUpcaseRoman);
  EXPECT_EQ(other.Footer().pageSizes, quib.Footer().pageSizes);
  EXPECT_EQ(other.Canvas().RenderingManager().StyleDef(), quib.Canvas().RenderingManager().StyleDef());
  EXPECT_EQ(other.StyleContext().NamedStyles().Count(), 3u);
  EXPECT_EQ(other.Resources().Count(), 1u);  // the location
  other.FreePlayer();
}

TEST_F(PlayerTest, ReplayingTheOwnRecorderRecordsAfreshOnlyWhenAsked) {
  Record(2, [&](int page) { Canvas().SetFontSize(10 + page); });
  TQuibDocument* first = quib.Recorder();
  first->Play(quib, 1, ToTheEnd, /*ResetPlayer=*/true, /*ResetRecorder=*/true, /*ResetPageCounters=*/true, true);
  ASSERT_NE(quib.Recorder(), nullptr);
  ASSERT_NE(quib.Recorder(), first);
  const std::vector<std::byte> replayed(quib.Recorder()->Code().begin(), quib.Recorder()->Code().end());
  // The player stays until its owner lets it go.
  EXPECT_TRUE(quib.IsPlaying());
  EXPECT_EQ(quib.Player(), first);
  quib.FreePlayer();
  EXPECT_FALSE(quib.IsPlaying());

  // The new recording replays to the same bytes again.
  quib.Recorder()->Play(quib, 1, ToTheEnd, true, true, true, true);
  EXPECT_EQ(Hex(quib.Recorder()->Code()), Hex(replayed));
  quib.FreePlayer();

  // Without ResetRecorder the replay is not recorded at all.
  quib.Recorder()->Play(quib, 1, ToTheEnd, true, false, true, true);
  EXPECT_EQ(quib.Recorder(), nullptr);
  EXPECT_EQ(Output(), OnePassOutput(2));
  quib.FreePlayer();
}

TEST_F(PlayerTest, AReplayFromPageTwoSkipsPageOnesDrawing) {
  const std::vector<std::byte> code = Record(3, [&](int page) {
    if (page != 1) return;
    // A drawing, then a value that holds on the following pages.
    Canvas().Rectangle(10, 10, 200, 100);
    Canvas().SetPenWidth(7);
  });
  Canvas().SetPenWidth(1);
  quib.Footer().pagesStarted = 0;
  quib.Footer().rectanglesDrawn = 0;

  TQuibDocument player(&quib);
  player.AssignCode(code);
  player.Play(quib, 2, ToTheEnd, true, false, /*ResetPageCounters=*/false, true);
  // The pages read the replayed page numbers and the count of the recording.
  EXPECT_EQ(Output(), "page 2 of 3\npage 3 of 3\n");
  EXPECT_EQ(quib.Footer().pagesStarted, 2);
  EXPECT_EQ(Canvas().PenWidth(), 7);
  EXPECT_EQ(quib.Footer().rectanglesDrawn, 0);

  // From page 1 on, the drawing record is replayed.
  player.Play(quib, 1, ToTheEnd, true, false, false, true);
  EXPECT_EQ(quib.Footer().rectanglesDrawn, 1);
  EXPECT_EQ(Output(), "page 1 of 3\npage 2 of 3\npage 3 of 3\n");
}

TEST_F(PlayerTest, AReplayStopsBeforeThePageAfterItsEndAndContinuesThere) {
  const std::vector<std::byte> code = Record(4);
  quib.Footer().pagesStarted = 0;
  TQuibDocument player(&quib);
  player.AssignCode(code);

  player.Play(quib, 1, 2, true, false, false, /*DoEndDoc=*/false);
  EXPECT_EQ(quib.Footer().pagesStarted, 2);
  EXPECT_TRUE(quib.Active());
  EXPECT_EQ(std::to_integer<int>(player.Code()[player.Position()]), static_cast<int>(TQuibOpCode::NewPage));

  player.Play(quib, 1, 4, /*ResetPlayer=*/false, false, false, true);
  EXPECT_EQ(quib.Footer().pagesStarted, 4);
  EXPECT_FALSE(quib.Active());
  EXPECT_EQ(Output(), "page 1 of 4\npage 2 of 4\npage 3 of 4\npage 4 of 4\n");
  quib.FreePlayer();
}

TEST_F(PlayerTest, AByteAboveTheOpcodeTableIsPassedOver) {
  std::vector<std::byte> code = Record(2);
  code.insert(code.end() - 1, std::byte{200});
  TQuibDocument player(&quib);
  player.AssignCode(code);
  player.Play(quib, 1, ToTheEnd, true, false, true, true);
  EXPECT_EQ(Output(), OnePassOutput(2));
  EXPECT_FALSE(quib.Active());
  quib.FreePlayer();
}

// The play looks past such bytes for the document's start too: one before
// it leaves a document that wants its page count counted, not refused as
// though the stream made no sense.
TEST_F(PlayerTest, AByteAboveTheOpcodeTableBeforeAPageCountedDocumentLeavesItCounted) {
  quib.SetWantPageCount(true);
  std::vector<std::byte> code = Record(3);
  const std::string counted = "page 1 of 3\npage 2 of 3\npage 3 of 3\n";
  ASSERT_EQ(Output(), counted);
  code.insert(code.begin(), std::byte{200});

  LifecycleQuib other;
  const fs::path file = Dir() / "other.pdf";
  other.SetFileName(file.string());
  TQuibDocument player(&other);
  player.AssignCode(code);
  player.Play(other, 1, ToTheEnd, /*ResetPlayer=*/true, /*ResetRecorder=*/false, /*ResetPageCounters=*/true,
              /*DoEndDoc=*/true);
  EXPECT_FALSE(other.Active());
  EXPECT_EQ(other.PageCount(), 3);
  EXPECT_EQ(FileText(file), counted);
  other.FreePlayer();
}

TEST_F(PlayerTest, DamagedValuesAreRefusedAsACorruptedStream) {
  const std::vector<std::function<void(TQuibDocument&)>> damages = {
      [](TQuibDocument& d) { d.WriteRecord<TQuibOpCode::FontCharset>(std::int32_t{256}); },
      [](TQuibDocument& d) { d.WriteRecord<TQuibOpCode::BrushColorEx>(std::int32_t{-1}); },
      [](TQuibDocument& d) { d.WriteRecord<TQuibOpCode::Alignment>(std::uint8_t{9}); },
      [](TQuibDocument& d) { d.WriteRecord<TQuibOpCode::TextDirection>(std::uint8_t{3}); },
      [](TQuibDocument& d) {
        d.WriteRecord<TQuibOpCode::SlideShow>(std::int32_t{5}, std::uint8_t{20}, std::uint8_t{0}, std::uint8_t{0});
      },
      [](TQuibDocument& d) { d.WriteRecord<TQuibOpCode::CurrentObject>(TRecordedObjectRef::Content(0)); },
      [](TQuibDocument& d) {
        d.WriteRecord<TQuibOpCode::CurrentObject>(TRecordedObjectRef::None());
        d.WriteRecord<TQuibOpCode::FontSize>(std::int32_t{10});
      },
      // Beyond the sizes the engine measures.
      [](TQuibDocument& d) { d.WriteRecord<TQuibOpCode::FontSize>(std::int32_t{65536}); },
      [](TQuibDocument& d) { d.WriteRecord<TQuibOpCode::MetafileRes>(std::int32_t{65536}); },
      // A named style needs a name, and "0" is the defaults' own.
      [](TQuibDocument& d) { d.WriteRecord<TQuibOpCode::NamedStyle>(u"", u"FontSize=12", u""); },
      [](TQuibDocument& d) { d.WriteRecord<TQuibOpCode::NamedStyle>(u"0", u"FontSize=12", u""); },
  };
  for (std::size_t i = 0; i < damages.size(); ++i) {
    Record(1, [&](int) { damages[i](*quib.Recorder()); });
    const auto error = RaisedError([&] { quib.Recorder()->Play(quib, 1, ToTheEnd, true, true, true, true); });
    ASSERT_TRUE(error) << i;
    EXPECT_EQ(error->ErrorNo(), 108) << i;
    EXPECT_EQ(error->Param1(), "TQuibDocument.Play") << i;
    quib.Abort();
    quib.FreePlayer();
  }
}

// The last value comes from the declaration itself: one appended value moves it.
enum class TGrowingKind : std::uint8_t { gkFirst, gkSecond, gkAppended };
static_assert(LastValue<TGrowingKind>() == TGrowingKind::gkAppended);
static_assert(LastValue<TPrinterOrientation>() == TPrinterOrientation::poLandscape);

// Calls `action` with the last value of T when T is an enumeration.
template <class T, class Action>
void WithLastValue(Action action) {
  if constexpr (std::is_enum_v<T>) action(LastValue<T>());
}

// Every enumeration a style record holds replays up to the last value its
// declaration names, and the byte after that is refused as damage: no list
// of last values can fall behind an enumeration that grows.
TEST_F(PlayerTest, StyleEnumerationsReplayUpToTheLastValueTheyDeclare) {
  Record(1, [&](int) {
    TQuibCanvas& canvas = Canvas();
#define QUIB_SET_LAST(name, type) WithLastValue<type>([&](auto last) { canvas.Set##name(last); });
    QUIB_RENDERING_PROPERTIES(QUIB_SET_LAST)
#undef QUIB_SET_LAST
  });
  LifecycleQuib other;
  other.SetFileName((Dir() / "other.pdf").string());
  quib.Recorder()->Play(other, 1, ToTheEnd, true, false, true, true);
  other.FreePlayer();
#define QUIB_EXPECT_LAST(name, type) \
  WithLastValue<type>([&](auto last) { EXPECT_EQ(other.Canvas().name(), last) << #name; });
  QUIB_RENDERING_PROPERTIES(QUIB_EXPECT_LAST)
#undef QUIB_EXPECT_LAST

  const auto refusesTheNextByte = [&](std::string_view name, auto writeNext) {
    Record(1, [&](int) { writeNext(*quib.Recorder()); });
    const auto error = RaisedError([&] { quib.Recorder()->Play(quib, 1, ToTheEnd, true, true, true, true); });
    ASSERT_TRUE(error) << name;
    EXPECT_EQ(error->ErrorNo(), 108) << name;
    quib.Abort();
    quib.FreePlayer();
  };
#define QUIB_REFUSE_NEXT(name, type)                                                                \
  WithLastValue<type>([&](auto last) {                                                              \
    refusesTheNextByte(#name, [&](TQuibDocument& d) {                                               \
      d.WriteRecord<TQuibOpCode::name>(static_cast<std::uint8_t>(static_cast<std::uint8_t>(last) + 1)); \
    });                                                                                             \
  });
  QUIB_RENDERING_PROPERTIES(QUIB_REFUSE_NEXT)
#undef QUIB_REFUSE_NEXT
}

TEST_F(PlayerTest, AnOlderStreamStartsADocumentOnAFreshComponent) {
  TQuibDocument old(&quib);
  old.SetDocumentFormatVersion(OlderFormatVersion);
  old.WriteOpCode(TQuibOpCode::DocumentStart);
  for (const char16_t* text : {u"Ann", u"(unused)", u"keys", u"Maker", u"About", u"Title"}) old.WriteString(text);
  old.WriteByte(static_cast<std::uint8_t>(TLengthUnit::luTenth));
  old.WriteBoolean(true);   // EmbedFonts
  old.WriteBoolean(false);  // WantPageCount
  // A landscape page given as drawn: 297 mm wide, 210 mm high.
  old.WriteOpCode(TQuibOpCode::NewPage);
  old.WriteByte(static_cast<std::uint8_t>(TPrinterOrientation::poLandscape));
  old.WriteIntegers(std::vector<std::int32_t>{2970, 2100, 0});
  old.WriteBoolean(false);
  old.WriteBoolean(false);
  old.WriteString(u"");
  old.WriteOpCode(TQuibOpCode::DocumentEnd);
  old.SetPosition(0);

  old.Play(quib, 1, ToTheEnd, true, false, true, true);
  EXPECT_EQ(quib.Author(), "Ann");
  EXPECT_EQ(quib.Keywords(), "keys");
  EXPECT_EQ(quib.Producer(), "Maker");
  EXPECT_EQ(quib.Subject(), "About");
  EXPECT_EQ(quib.Title(), "Title");
  EXPECT_TRUE(quib.EmbedFonts());
  EXPECT_EQ(quib.PDFVersion(), TPDFVersion::vsPDF13);
  EXPECT_FALSE(quib.SlideShowCanClick());
  EXPECT_EQ(quib.Footer().pageSizes, (std::vector<std::pair<int, int>>{{2970, 2100}}));
  EXPECT_EQ(Output(), OnePassOutput(1));
  quib.FreePlayer();
}

TEST_F(PlayerTest, AnEmptyStreamIsNoDocument) {
  TQuibDocument empty(&quib);
  EXPECT_EQ(RaisedError([&] { empty.Play(quib, 1, ToTheEnd, true, false, true, true); })->ErrorNo(), 16);
  EXPECT_EQ(quib.Player(), nullptr);
}

// The opcodes whose calls come with later parts of the engine. A part that
// adds a call adds its replay and takes its opcodes off this list.
TEST(Player, OpCodesWithoutAReplayYet) {
  // The content library holds the replays of its classes' records.
  RegisterContentClasses();
  std::set<TQuibOpCode> expected;
  const auto range = [&](TQuibOpCode first, TQuibOpCode last) {
    for (auto op = static_cast<int>(first); op <= static_cast<int>(last); ++op) {
      expected.insert(static_cast<TQuibOpCode>(op));
    }
  };
  // (The page counter and the pictures of older streams are the content
  // library's.)
  // The records of each kind of content object.
  range(TQuibOpCode::ImageSource, TQuibOpCode::RadioLayout);
  // An image's load is replayed.
  expected.erase(TQuibOpCode::ImageSource);
  // So are the records of bands and cells.
  for (auto op = static_cast<int>(TQuibOpCode::BandHeight); op <= static_cast<int>(TQuibOpCode::CellWidth); ++op) {
    expected.erase(static_cast<TQuibOpCode>(op));
  }
  // And those of grids.
  for (auto op = static_cast<int>(TQuibOpCode::DrawGrid); op <= static_cast<int>(TQuibOpCode::InnerMargin); ++op) {
    expected.erase(static_cast<TQuibOpCode>(op));
  }
  // So are those of layers, of interactive objects' settings and of notes.
  for (auto op = static_cast<int>(TQuibOpCode::Complete); op <= static_cast<int>(TQuibOpCode::DropShadow); ++op) {
    expected.erase(static_cast<TQuibOpCode>(op));
  }
  for (auto op = static_cast<int>(TQuibOpCode::AutoOpen); op <= static_cast<int>(TQuibOpCode::NoteIcon); ++op) {
    expected.erase(static_cast<TQuibOpCode>(op));
  }
  // So are the loads of embedded files, and the records of attachments and
  // media clips.
  expected.erase(TQuibOpCode::Resource);
  for (auto op = static_cast<int>(TQuibOpCode::AttachmentIcon); op <= static_cast<int>(TQuibOpCode::Volume); ++op) {
    expected.erase(static_cast<TQuibOpCode>(op));
  }
  // And where a table stood.
  expected.erase(TQuibOpCode::TableLayout);
  // And the records of barcodes.
  for (auto op = static_cast<int>(TQuibOpCode::BarcodeValue); op <= static_cast<int>(TQuibOpCode::ShowText); ++op) {
    expected.erase(static_cast<TQuibOpCode>(op));
  }
  // And those of the signature.
  for (auto op = static_cast<int>(TQuibOpCode::Certificate); op <= static_cast<int>(TQuibOpCode::SignatureImage); ++op) {
    expected.erase(static_cast<TQuibOpCode>(op));
  }
  // And those of form fields: their values, options, actions and layouts.
  for (auto op = static_cast<int>(TQuibOpCode::DefaultValue); op <= static_cast<int>(TQuibOpCode::RadioLayout); ++op) {
    expected.erase(static_cast<TQuibOpCode>(op));
  }
  std::set<TQuibOpCode> missing;
  for (const TOpCodeInfo& info : QuibOpCodeTable) {
    if (!IsReplayedOpCode(info.OpCode)) missing.insert(info.OpCode);
  }
  EXPECT_EQ(missing, expected);
}

}  // namespace
}  // namespace quib::testing
