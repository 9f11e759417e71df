/*
 * Checks how recorded code is split into records with typed operands, and how it fails on damaged
 * input. The opcode table gives each opcode an operand layout per format; TRecordDecoder walks the
 * bytes by these layouts, and DumpRecordedCode lists the result as text. Tests write a stream with
 * the recorder or assign ready-made bytes, then decode from the first byte. That order matters,
 * because the decoder carries the current object and the children of radio groups from record to
 * record, and these set the length of a button layout. Damage shows as error 108, with the decoder
 * back at the start of the bad record.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "docengine/core/recording/QuibDocument.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/recording/QuibOpcodes.h"
#include "docengine/core/recording/RecordDecoder.h"
#include "docengine/core/recording/RecordDump.h"
#include "fuzz/RecordFuzzing.h"
#include "tests/docengine/support/RecorderTestSupport.h"

namespace quib::testing {
namespace {

using Op = TQuibOpCode;

// Content class identifiers as the canvas records them (radio button, radio group).
constexpr std::uint8_t RadioButtonClass = 18;
constexpr std::uint8_t RadioGroupClass = 19;

// The index is the one given as second operand of the CreateObject record that made the object.
TRecordedObjectRef Obj(std::int32_t index) { return TRecordedObjectRef::Content(index); }

// One decoder serves the whole stream, since later records can depend on objects created by
// earlier ones. An error passes through to the caller, and the records decoded so far are lost
// with it.
std::vector<TDecodedRecord> DecodeAll(std::span<const std::byte> code, std::uint8_t format = CurrentFormatVersion) {
  TRecordDecoder decoder(code, format);
  std::vector<TDecodedRecord> records;
  while (!decoder.AtEnd()) records.push_back(decoder.Next());
  return records;
}

// Pins the table to the stream format: opcodes run from 0 to 189 without a gap, so 190 is the
// first number without an entry. Changing a number or a layout would make existing recordings
// decode differently.
TEST(QuibOpCodeTable, NumbersNamesAndOlderRecords) {
  EXPECT_EQ(QuibOpCodeTable.size(), 190u);
  EXPECT_EQ(HighestOpCode, 189);
  EXPECT_EQ(FindOpCodeInfo(190), nullptr);
  std::set<std::string_view> names;
  std::set<int> readOnly;
  for (const TOpCodeInfo& info : QuibOpCodeTable) {
    // The insert reports false for a name already in the set, which catches two opcodes sharing
    // one name.
    EXPECT_TRUE(names.insert(info.Name).second) << info.Name;
    if (info.ReadOnly()) readOnly.insert(info.Number());
    // Layout describes the current format and Layout1 format 1. The two may differ for three
    // opcodes; a difference elsewhere would mean that older streams are read by the wrong layout.
    if (!(info.Layout == info.Layout1)) {
      EXPECT_TRUE(info.OpCode == Op::DocumentStart || info.OpCode == Op::NewPage || info.OpCode == Op::NamedStyle)
          << info.Name;
    }
  }
  EXPECT_EQ(readOnly, (std::set<int>{1, 4, 9, 24, 40, 46, 47, 48, 49, 53}));
  EXPECT_EQ(OpCodeInfo(Op::BaselineOffset).Layout, TOperandLayout("int"));
  // The number in brackets repeats the operand: a named style has three strings now and two in
  // format 1.
  EXPECT_EQ(OpCodeInfo(Op::NamedStyle).Layout, TOperandLayout("string[3]"));
  EXPECT_EQ(OpCodeInfo(Op::NamedStyle).Layout1, TOperandLayout("string[2]"));
  // The 20 operands are five strings, eight single-byte settings, six Booleans and an integer; the
  // 9 of format 1 are six strings, a byte and two Booleans.
  EXPECT_EQ(OpCodeInfo(Op::DocumentStart).Layout.OperandCount(), 20u);
  EXPECT_EQ(OpCodeInfo(Op::DocumentStart).Layout1.OperandCount(), 9u);
  EXPECT_EQ(OpCodeInfo(Op::TextOut).Target, TOpTarget::tgCanvas);
  EXPECT_EQ(OpCodeInfo(Op::FontSize).Target, TOpTarget::tgCurrent);
  EXPECT_EQ(OpCodeInfo(Op::RadioLayout).Target, TOpTarget::tgRadioGroup);
}

// A recording that holds every operand kind, including a radio group whose
// layout record depends on the children the stream made for it.
class EveryKindStream : public RecorderTest {
 protected:
  void SetUp() override {
    UseUnicode();
    const std::array<std::u16string, 5> info = {u"Author", u"Keys", u"Producer", u"Subject", u"Title \u20AC"};
    const std::array<TPoint, 3> points = {{{1, 2}, {3, 4}, {5, 6}}};
    const std::array<TRect, 2> buttons = {{{0, 0, 10, 10}, {0, 20, 10, 30}}};
    recorder.WriteRecord<Op::DocumentStart>(info[0], info[1], info[2], info[3], info[4], TLengthUnit::luPoint,
                                            TPDFVersion::vsPDF14, TTextEncoding::tcUnicode,
                                            TCompressionPolicy::cpHigh, TViewerExplorerLayout::exNone,
                                            TDisplayFitMode::ftWidth, TViewerPageLayout::pgSinglePage,
                                            TViewerShowMode::shNormal, true, false, false, false, false, true,
                                            std::int32_t{3});
    recorder.WriteRecord<Op::NewPage>(std::int32_t{9}, std::int32_t{2100}, std::int32_t{2970},
                                      TPrinterOrientation::poLandscape, TQuibVariant::AnsiString("Tray 2"), true,
                                      u"Margins=0");
    recorder.WriteRecord<Op::Polyline>(points);
    recorder.WriteRecord<Op::TimeStamp>(45000.5, u"", u"");
    // The group gets index 0 and the two buttons name it as their parent. From these records the
    // decoder learns that the group has two children.
    recorder.WriteRecord<Op::CreateObject>(RadioGroupClass, std::int32_t{0}, TRecordedObjectRef::None(), u"",
                                           true);
    recorder.WriteRecord<Op::CreateObject>(RadioButtonClass, std::int32_t{1}, Obj(0), u"", false);
    recorder.WriteRecord<Op::CreateObject>(RadioButtonClass, std::int32_t{2}, Obj(0), u"", false);
    // Creating the buttons is not enough: the group has to be made current, because the layout
    // record below does not say which group it belongs to.
    recorder.WriteRecord<Op::CurrentObject>(Obj(0));
    recorder.WriteRecord<Op::Compress>(std::uint8_t{2}, std::int32_t{75});
    recorder.WriteRecord<Op::SetParam>(u"Total", TQuibVariant::Double(1.5));
    // The smallest 32-bit coordinates show that extreme values pass through as plain data.
    recorder.WriteRecord<Op::Put>(TPoint{-2147483647 - 1, -2147483647 - 1}, TRect{}, false);
    // The record holds two rectangles, 32 bytes, and no count. With one button fewer in the
    // stream, the decoder would take 16 bytes and read the other 16 as opcodes.
    recorder.WriteRecord<Op::RadioLayout>(buttons);
    recorder.WriteByte(200);  // not an opcode: skipped
    recorder.WriteRecord<Op::DocumentEnd>();
  }
};

// The record numbers follow the writes in SetUp, so adding a record there shifts the indexes
// below.
TEST_F(EveryKindStream, DecodesRecordByRecord) {
  const std::vector<TDecodedRecord> records = DecodeAll(recorder.Code());
  ASSERT_EQ(records.size(), 14u);

  const TDecodedRecord& start = records[0];
  EXPECT_EQ(start.OpCode(), Op::DocumentStart);
  EXPECT_EQ(start.Offset, 0u);
  EXPECT_EQ(start.String(4), u"Title \u20AC");
  // Operand indexes count across kinds: strings are 0 to 4, byte settings 5 to 12, Booleans 13 to
  // 18, and the integer is 19.
  EXPECT_EQ(start.Byte(5), static_cast<std::uint8_t>(TLengthUnit::luPoint));
  EXPECT_EQ(start.Byte(8), static_cast<std::uint8_t>(TCompressionPolicy::cpHigh));
  EXPECT_TRUE(start.Boolean(13));
  EXPECT_TRUE(start.Boolean(18));
  EXPECT_EQ(start.Integer(19), 3);

  const TDecodedRecord& page = records[1];
  EXPECT_EQ(page.Integer(2), 2970);
  EXPECT_EQ(page.Variant(4).AnsiTextValue(), "Tray 2");
  EXPECT_EQ(page.String(6), u"Margins=0");

  EXPECT_EQ(records[2].Points(0), (std::vector<TPoint>{{1, 2}, {3, 4}, {5, 6}}));
  EXPECT_EQ(records[3].Layout().OperandKind(0), TOperandKind::okDateTime);
  EXPECT_EQ(records[3].Float(0), 45000.5);
  // Operand 2 of CreateObject is the parent, here the radio group.
  EXPECT_EQ(records[5].Object(2), Obj(0));
  EXPECT_EQ(records[7].Object(0), Obj(0));
  EXPECT_EQ(records[8].Integer(1), 75);
  EXPECT_EQ(records[9].Variant(1).FloatValue(), 1.5);
  EXPECT_EQ(records[10].Point(0).X, -2147483647 - 1);
  EXPECT_EQ(records[10].Rect(1), TRect{});
  EXPECT_EQ(records[11].Rects(0), (std::vector<TRect>{{0, 0, 10, 10}, {0, 20, 10, 30}}));
  EXPECT_FALSE(records[12].Known());
  EXPECT_EQ(records[12].OpCodeByte, 200);
  EXPECT_TRUE(records[12].Operands.empty());
  EXPECT_EQ(records[13].OpCode(), Op::DocumentEnd);
  // DocumentEnd is a single byte without operands, so its offset plus one must be the end of the
  // code. This also proves that the skipped byte took up exactly one position.
  EXPECT_EQ(records[13].Offset + 1, recorder.CodeSize());

  // Asking for an operand the record does not have is a programming error.
  EXPECT_EQ(RaisedError([&] { records[8].String(0); })->ErrorNo(), 0);
  // Compress has two operands, a byte and an integer: operand 0 is of the wrong kind for String,
  // and index 2 lies past the end. Both raise error 0 and not 108, as the stream itself is sound.
  EXPECT_EQ(RaisedError([&] { records[8].Integer(2); })->ErrorNo(), 0);
}

// The searched texts start with a blank and end with a line break, so the opcode number and the
// last operand are matched in full; what precedes the number on the line is left open.
TEST_F(EveryKindStream, Dump) {
  const std::string dump = DumpRecordedCode(recorder.Code(), CurrentFormatVersion);
  EXPECT_NE(dump.find(" 21 Polyline 3[(1,2) (3,4) (5,6)]\n"), std::string::npos) << dump;
  EXPECT_NE(dump.find(" 124 SetParam \"Total\" float:1.5\n"), std::string::npos) << dump;
  EXPECT_NE(dump.find(" 3 NewPage 9 2100 2970 1 ansi:\"Tray 2\" True \"Margins=0\"\n"), std::string::npos) << dump;
  EXPECT_NE(dump.find(" 102 CreateObject 18 1 #0 \"\" False\n"), std::string::npos) << dump;
  EXPECT_NE(dump.find(" 189 RadioLayout 2[(0,0,10,10) (0,20,10,30)]\n"), std::string::npos) << dump;
  EXPECT_NE(dump.find(" 200 (not an opcode, skipped)\n"), std::string::npos) << dump;
  EXPECT_TRUE(dump.ends_with(" 2 DocumentEnd\n")) << dump;

  // A damaged stream is listed up to the damage, which is named.
  const auto code = recorder.Code();
  // Three bytes less removes DocumentEnd, the byte 200 and the last byte of the second rectangle,
  // so the cut falls inside RadioLayout.
  const std::string cut = DumpRecordedCode(code.first(code.size() - 3), CurrentFormatVersion);
  EXPECT_NE(cut.find("damaged: [Error#108]"), std::string::npos) << cut;
  // A record that fails halfway is not listed at all, not even by name.
  EXPECT_EQ(cut.find("RadioLayout"), std::string::npos) << cut;
}

TEST_F(EveryKindStream, TruncatedAndGarbledStreamsFailCleanly) {
  const std::span<const std::byte> code = recorder.Code();
  // Every prefix: whole records decode, the cut one raises "108" at its start.
  for (std::size_t length = 0; length < code.size(); ++length) {
    // Each prefix gets a new decoder, because the group state of a longer or shorter run must not
    // leak into it.
    TRecordDecoder decoder(code.first(length), CurrentFormatVersion);
    std::size_t lastStart = 0;
    try {
      while (!decoder.AtEnd()) {
        // Noted before each Next, so that after an exception it holds the start of the record that
        // failed.
        lastStart = decoder.Position();
        decoder.Next();
      }
    } catch (const EQuibError& error) {
      EXPECT_EQ(error.ErrorNo(), 108) << length << ": " << error.what();
      EXPECT_EQ(decoder.Position(), lastStart) << length;
    }
    // The same prefix goes through the fuzzing entry point too; an exception leaving it would fail
    // the test.
    DecodeUntrusted(code.first(length));
  }

  // Garbled copies: bytes replaced, runs of 0xFF and 0x7F (huge counts),
  // bytes dropped. Only the engine's own error may come out.
  std::mt19937 random(20240601);
  const std::vector<std::byte> original(code.begin(), code.end());
  // The fixed seed gives the same edits on each run, so the round number printed with a failure is
  // enough to reproduce it. Each round starts from the undamaged bytes.
  for (int round = 0; round < 1500; ++round) {
    std::vector<std::byte> bytes = original;
    const int edits = 1 + static_cast<int>(random() % 4);
    // The check for an empty buffer protects the modulo by its size below, as an edit may remove
    // bytes.
    for (int e = 0; e < edits && !bytes.empty(); ++e) {
      const std::size_t at = random() % bytes.size();
      switch (random() % 4) {
        case 0:
          bytes[at] = static_cast<std::byte>(random() & 0xFF);
          break;
        case 1:
          // Four bytes cover a 32-bit number: placed on a count, they turn it into -1. The bound
          // on i keeps a run near the end inside the buffer.
          for (std::size_t i = at; i < bytes.size() && i < at + 4; ++i) bytes[i] = std::byte{0xFF};
          break;
        case 2:
          for (std::size_t i = at; i < bytes.size() && i < at + 4; ++i) {
            // With FF FF FF 7F in little-endian order, a count becomes 2147483647, the largest
            // positive one.
            bytes[i] = i == at + 3 ? std::byte{0x7F} : std::byte{0xFF};
          }
          break;
        default:
          // Dropping a byte moves everything behind it, so later operands and opcodes are read
          // from the wrong places.
          bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(at));
          break;
      }
    }
    EXPECT_NO_THROW(DecodeUntrusted(bytes)) << round;
  }
  // Random bytes.
  for (int round = 0; round < 300; ++round) {
    // The length runs from 0 to 199, so the empty stream can occur as well.
    std::vector<std::byte> bytes(random() % 200);
    for (auto& b : bytes) b = static_cast<std::byte>(random() & 0xFF);
    EXPECT_NO_THROW(DecodeUntrusted(bytes)) << round;
  }
}

// The decoder has to keep the number of children up to date through creation, destruction, copying
// and clearing. A wrong count would show at once, since the rectangles too many or too few would
// shift the records that follow.
TEST_F(RecorderTest, RadioLayoutCountsTheGroupsChildren) {
  const std::array<TRect, 3> three = {{{1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}}};
  const std::array<TRect, 2> two = {{{1, 1, 1, 1}, {2, 2, 2, 2}}};
  const std::array<TRect, 0> none = {};
  recorder.WriteRecord<Op::CreateObject>(RadioGroupClass, std::int32_t{0}, TRecordedObjectRef::None(), u"", true);
  for (std::int32_t i = 1; i <= 3; ++i) {
    recorder.WriteRecord<Op::CreateObject>(RadioButtonClass, i, Obj(0), u"", false);
  }
  recorder.WriteRecord<Op::CurrentObject>(Obj(0));
  recorder.WriteRecord<Op::RadioLayout>(three);
  // A button freed: the group has two left.
  recorder.WriteRecord<Op::CurrentObject>(Obj(2));
  // DestroyObject works on the current object, here button 2, so the group has to be selected
  // again before its layout is written.
  recorder.WriteRecord<Op::DestroyObject>();
  recorder.WriteRecord<Op::CurrentObject>(Obj(0));
  recorder.WriteRecord<Op::RadioLayout>(two);
  // A copy of the group gets one child per child of its source.
  recorder.WriteRecord<Op::CreateObject>(RadioGroupClass, std::int32_t{4}, TRecordedObjectRef::None(), u"", true);
  recorder.WriteRecord<Op::CurrentObject>(Obj(4));
  // The copy goes into the current object, group 4. Its source has two buttons left at this point,
  // so the layout that follows holds two rectangles.
  recorder.WriteRecord<Op::CopyFrom>(Obj(0), u"", false);
  recorder.WriteRecord<Op::RadioLayout>(two);
  // Cleared, the copy has none.
  recorder.WriteRecord<Op::Clear>();
  recorder.WriteRecord<Op::RadioLayout>(none);
  // The group cleared and given a new button: freeing one of its old buttons
  // afterwards does not count against the new one.
  const std::array<TRect, 1> one = {{{5, 5, 5, 5}}};
  recorder.WriteRecord<Op::CurrentObject>(Obj(0));
  recorder.WriteRecord<Op::Clear>();
  recorder.WriteRecord<Op::CreateObject>(RadioButtonClass, std::int32_t{5}, Obj(0), u"", false);
  recorder.WriteRecord<Op::CurrentObject>(Obj(1));
  // Button 1 lost its parent when the group was cleared. Merely subtracting one from the group
  // here would give 0, although button 5 is still in it.
  recorder.WriteRecord<Op::DestroyObject>();
  recorder.WriteRecord<Op::CurrentObject>(Obj(0));
  recorder.WriteRecord<Op::RadioLayout>(one);

  std::vector<std::size_t> counts;
  for (const TDecodedRecord& record : DecodeAll(recorder.Code())) {
    if (record.OpCode() == Op::RadioLayout) counts.push_back(record.Rects(0).size());
  }
  // Three buttons, two after one was freed, two in the copy, none once the copy is cleared, and
  // one for the new button.
  EXPECT_EQ(counts, (std::vector<std::size_t>{3, 2, 2, 0, 1}));

  // A replay tells the count from its own objects.
  TRecordDecoder decoder(recorder.Code(), CurrentFormatVersion);
  std::vector<TRecordedObjectRef> asked;
  const std::vector<std::int32_t> replayCounts = {3, 2, 2, 0, 1};
  // With a counter set, the decoder asks it for the number of children instead of using its own
  // tally.
  decoder.SetChildCounter([&](TRecordedObjectRef group) {
    asked.push_back(group);
    // The group was pushed just before, so size minus one is the index of this call. A sixth call
    // would make at() throw.
    return replayCounts.at(asked.size() - 1);
  });
  while (!decoder.AtEnd()) decoder.Next();
  // One question per layout record, each with the group that was current at that moment.
  EXPECT_EQ(asked, (std::vector<TRecordedObjectRef>{Obj(0), Obj(0), Obj(4), Obj(4), Obj(0)}));
}

// These streams are long enough, but their content breaks a rule. The writer lets them through, so
// the decoder has to refuse them.
TEST_F(RecorderTest, StructuralDamageInRecords) {
  const std::array<TRect, 1> one = {{{1, 2, 3, 4}}};
  struct Case {
    const char* name;
    std::function<void(TQuibDocument&)> write;
    std::size_t damagedRecordOffset;
  };
  const Case cases[] = {
      {"button layout on the canvas",
       [&](TQuibDocument& d) {
         // BeginPath takes one byte, which puts the damaged record at offset 1. No object was made
         // current, so there is no group to supply a count.
         d.WriteRecord<Op::BeginPath>();
         d.WriteRecord<Op::RadioLayout>(one);
       },
       1},
      {"negative object index",
       [](TQuibDocument& d) {
         d.WriteRecord<Op::CreateObject>(RadioGroupClass, std::int32_t{-5}, TRecordedObjectRef::None(), u"", true);
       },
       0},
      {"object reference below -2",
       [](TQuibDocument& d) {
         // WriteRecord demands an object reference for this opcode, so the invalid code -3 is
         // written as a bare opcode and integer.
         d.WriteOpCode(Op::CurrentObject);
         d.WriteInteger(-3);
       },
       0},
  };
  for (const Case& c : cases) {
    TQuibDocument document(&quib);
    c.write(document);
    document.SetPosition(0);
    TRecordDecoder decoder = document.Decoder();
    // Declared outside the lambda so that the start of the failing record is still known after the
    // exception.
    std::size_t start = 0;
    const auto error = RaisedError([&] {
      while (!decoder.AtEnd()) {
        start = decoder.Position();
        decoder.Next();
      }
    });
    ASSERT_TRUE(error) << c.name;
    EXPECT_EQ(error->ErrorNo(), 108) << c.name;
    EXPECT_EQ(start, c.damagedRecordOffset) << c.name;
    EXPECT_EQ(decoder.Position(), c.damagedRecordOffset) << c.name;
  }
}

TEST_F(RecorderTest, OlderFormatStream) {
  // Document start with six strings, one byte and two Booleans; a page with
  // the orientation first; a named style without extra lines; a variant with
  // its platform type code (5, a double).
  recorder.AssignCode(FromHex(
      "00 4100 00 6B00 7000 7300 7400 01 01 00"
      "03 01 34080000 9A0B0000 00000000 00 01 4D3D3000"
      "33 4800 4D3D3100"
      "32 4800 00 00"
      "7C 7000 05000000 000000000000F83F"
      "02"));
  recorder.SetDocumentFormatVersion(OlderFormatVersion);
  // The format must be passed here. Under the default, the first string's byte 41 would be taken
  // for a string kind, which does not exist, and that is the error expected at the end.
  const std::vector<TDecodedRecord> records = DecodeAll(recorder.Code(), OlderFormatVersion);
  ASSERT_EQ(records.size(), 6u);
  EXPECT_EQ(records[0].Operands.size(), 9u);
  EXPECT_EQ(records[0].String(5), u"t");
  EXPECT_EQ(records[0].Byte(6), 1);
  EXPECT_TRUE(records[0].Boolean(7));
  // The orientation is operand 0 in format 1 but operand 3 in the current format, so the index of
  // an operand depends on the stream's version.
  EXPECT_EQ(records[1].Byte(0), 1);
  EXPECT_EQ(records[1].Integer(1), 2100);
  EXPECT_TRUE(records[1].Boolean(5));
  EXPECT_EQ(records[1].String(6), u"M=0");
  EXPECT_EQ(records[2].Operands.size(), 2u);
  EXPECT_EQ(records[2].String(1), u"M=1");
  EXPECT_EQ(records[3].String(1), u"");
  EXPECT_EQ(records[4].Variant(1).FloatValue(), 1.5);
  EXPECT_EQ(records[5].OpCode(), Op::DocumentEnd);
  // The same bytes are no format-2 stream.
  EXPECT_EQ(RaisedError([&] { DecodeAll(recorder.Code()); })->ErrorNo(), 108);
}

}  // namespace
}  // namespace quib::testing
