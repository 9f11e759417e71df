/*
 * Exercises the recording stream in both directions: which bytes the writers append for given
 * operands, which values the readers return for given bytes, and how both fail. The tests share
 * the fixture's quib, whose text encoding decides how strings are stored, and its recorder, which
 * keeps one growing code buffer and a separate read position. A reading test therefore fills the
 * buffer first, through writers or AssignCode, and then reads from the start. Several failure
 * tests also check that a refused call leaves the buffer or the position as it was. The last test
 * records through the component's setters instead of calling a writer.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "docengine/core/recording/QuibDocument.h"
#include "docengine/core/errors/QuibError.h"
#include "tests/docengine/core/document/CanvasTestSupport.h"
#include "tests/docengine/support/RecorderTestSupport.h"

namespace quib::testing {
namespace {

// Compile-time checks of the record writer: a layout mismatch does not compile.
static_assert(record_detail::OperandsMatch<TQuibOpCode::TextOut, std::int32_t, std::int32_t, std::u16string>());
// The operand list must match in number as well as in type: TextOut takes two integers before its
// text, so one integer is too few.
static_assert(!record_detail::OperandsMatch<TQuibOpCode::TextOut, std::int32_t, std::u16string>());
// C++ itself converts a bool or a 64-bit integer to another arithmetic type without being asked,
// so the refusal has to come from this check.
static_assert(!record_detail::OperandsMatch<TQuibOpCode::FontSize, bool>());
static_assert(!record_detail::OperandsMatch<TQuibOpCode::FontSize, std::int64_t>());
static_assert(record_detail::OperandsMatch<TQuibOpCode::BrushStyle, std::uint8_t>());
static_assert(record_detail::OperandsMatch<TQuibOpCode::PageNumberFormats, TPageNumberFormat, TPageNumberFormat>());
static_assert(record_detail::OperandsMatch<TQuibOpCode::Polygon, std::vector<TPoint>>());
static_assert(record_detail::OperandsMatch<TQuibOpCode::RadioLayout, std::array<TRect, 2>>());
static_assert(record_detail::OperandsMatch<TQuibOpCode::ImageSource, bool, TAnsiOperand>());
// An object reference has its own operand type. A bare number must not pass for one, since -1 and
// -2 in the stream stand for the canvas and for no object.
static_assert(!record_detail::OperandsMatch<TQuibOpCode::CurrentObject, std::int32_t>());

// Each case compares the exact bytes, with numbers in little-endian order. A string is a kind
// byte, a 32-bit count and the text; the count is in stored units, not bytes, so "Ab" has count 2
// both as 41 62 and as 4100 6200. WritePoints puts a count before its items, while integers,
// Booleans, bytes and strings written in a row carry none, so whoever reads them has to know the
// number.
TEST_F(RecorderTest, OperandEncodings) {
  struct Case {
    const char* name;
    bool unicode;
    std::function<void(TQuibDocument&)> write;
    std::string bytes;
  };
  const std::array<TPoint, 3> points = {{{1, 2}, {3, 4}, {-1, -2}}};
  const std::array<std::int32_t, 3> integers = {7, 8, 9};
  const std::array<bool, 3> booleans = {true, false, true};
  const std::array<std::uint8_t, 2> bytes = {0xAB, 0x01};
  const std::array<std::u16string, 2> strings = {u"a", u""};
  // The text encoding chooses the form for UTF-16 input, except that text the Ansi code page
  // cannot hold keeps kind 2. WriteAnsiString ignores the setting: E9 stays a single byte under
  // tcUnicode.
  const Case cases[] = {
      {"Ab under tcUnicode", true, [](TQuibDocument& d) { d.WriteString(u"Ab"); }, "02 02000000 4100 6200"},
      {"Ab under tcAnsi", false, [](TQuibDocument& d) { d.WriteString(u"Ab"); }, "00 02000000 41 62"},
      {"empty string", false, [](TQuibDocument& d) { d.WriteString(u""); }, "00 00000000"},
      {"euro under tcAnsi", false, [](TQuibDocument& d) { d.WriteString(u"\u20AC"); }, "00 01000000 80"},
      // Zhe is not in the Ansi code page: the text is kept whole, as UTF-16.
      {"euro and zhe under tcAnsi", false, [](TQuibDocument& d) { d.WriteString(u"\u20AC\u0416"); },
       "02 02000000 AC20 1604"},
      {"euro and zhe under tcUnicode", true, [](TQuibDocument& d) { d.WriteString(u"\u20AC\u0416"); },
       "02 02000000 AC20 1604"},
      {"Ansi string under tcUnicode", true, [](TQuibDocument& d) { d.WriteAnsiString("\xE9"); }, "00 01000000 E9"},
      {"strings", true, [&](TQuibDocument& d) { d.WriteStrings(strings); }, "02 01000000 6100 02 00000000"},
      {"three points", false, [&](TQuibDocument& d) { d.WritePoints(points); },
       "03000000 01000000 02000000 03000000 04000000 FFFFFFFF FEFFFFFF"},
      {"three integers", false, [&](TQuibDocument& d) { d.WriteIntegers(integers); }, "07000000 08000000 09000000"},
      {"Booleans", false, [&](TQuibDocument& d) { d.WriteBooleans(booleans); }, "01 00 01"},
      {"bytes", false, [&](TQuibDocument& d) { d.WriteBytes(bytes); }, "AB 01"},
      {"float", false, [](TQuibDocument& d) { d.WriteFloat(1.0); }, "000000000000F03F"},
      {"date-time", false, [](TQuibDocument& d) { d.WriteDateTime(2.5); }, "0000000000000440"},
      {"point", false, [](TQuibDocument& d) { d.WritePoint({-2147483648, 5}); }, "00000080 05000000"},
      {"rect", false, [](TQuibDocument& d) { d.WriteRect({1, 2, 3, 4}); }, "01000000 02000000 03000000 04000000"},
      {"objects", false,
       [](TQuibDocument& d) {
         // Content objects are stored by index and the two special targets by negative numbers:
         // the canvas as -1 (FFFFFFFF) and no object as -2 (FEFFFFFF).
         d.WriteObject(TRecordedObjectRef::Content(5));
         d.WriteObject(TRecordedObjectRef::Canvas());
         d.WriteObject(TRecordedObjectRef::None());
       },
       "05000000 FFFFFFFF FEFFFFFF"},
      {"opcode", false, [](TQuibDocument& d) { d.WriteOpCode(TQuibOpCode::RadioLayout); }, "BD"},
  };
  for (const Case& c : cases) {
    // The encoding is set on the quib, not on the recorder, and must be in place before the write.
    // Clear then drops the bytes of the preceding case, since writers append.
    quib.SetTextEncoding(c.unicode ? TTextEncoding::tcUnicode : TTextEncoding::tcAnsi);
    recorder.Clear();
    c.write(recorder);
    EXPECT_EQ(Code(), Hex(c.bytes)) << c.name;
  }
}

// A variant is a kind byte and then the value: 00 a string with its own kind byte, 01 a 32-bit
// integer, 02 a float, 03 a date, 04 a Boolean, 09 and 0A signed and unsigned 64-bit integers. The
// value counts as well as the type: Int64(-5) fits 32 bits and gets kind 01, while 5000000000 does
// not and gets 09.
TEST_F(RecorderTest, VariantKinds) {
  struct Case {
    const char* name;
    TQuibVariant value;
    bool unicode;
    std::string bytes;
  };
  // An unsigned 32-bit value too large for int32 goes out as a float, not as kind 09; 4000000000
  // is below 2^53, so the double holds it exactly. Currency is stored as a float as well, so its
  // own type is gone from the stream.
  const Case cases[] = {
      {"text under tcAnsi", TQuibVariant::UString(u"A"), false, "00 00 01000000 41"},
      {"alpha under tcAnsi", TQuibVariant::UString(u"\u03B1"), false, "00 02 01000000 B103"},
      {"text under tcUnicode", TQuibVariant::OleStr(u"A"), true, "00 02 01000000 4100"},
      {"Ansi text under tcUnicode", TQuibVariant::AnsiString("A"), true, "00 00 01000000 41"},
      {"integer", TQuibVariant::Integer(-1), false, "01 FFFFFFFF"},
      {"small integer", TQuibVariant::Smallint(2), false, "01 02000000"},
      {"32-bit unsigned beyond int32", TQuibVariant::LongWord(4000000000u), false, "02 0000000065CDED41"},
      {"64-bit integer within int32", TQuibVariant::Int64(-5), false, "01 FBFFFFFF"},
      {"64-bit integer beyond int32", TQuibVariant::Int64(5000000000), false, "09 00F2052A 01000000"},
      {"64-bit integer below int32", TQuibVariant::Int64(-5000000000), false, "09 000EFAD5 FEFFFFFF"},
      {"unsigned 64-bit beyond int64", TQuibVariant::UInt64(18446744073709551615ULL), false, "0A FFFFFFFF FFFFFFFF"},
      {"real", TQuibVariant::Double(1.0), false, "02 000000000000F03F"},
      {"currency", TQuibVariant::Currency(1.0), false, "02 000000000000F03F"},
      {"date", TQuibVariant::Date(2.5), false, "03 0000000000000440"},
      {"Boolean", TQuibVariant::Boolean(true), false, "04 01"},
      {"reference to a variant", TQuibVariant::ByRefVariant(TQuibVariant::Boolean(false)), false, "04 00"},
      // An empty value and a database's NULL show as the empty text.
      {"empty", TQuibVariant(), false, "00 00 00000000"},
      {"null under tcUnicode", TQuibVariant::Null(), true, "00 02 00000000"},
  };
  for (const Case& c : cases) {
    quib.SetTextEncoding(c.unicode ? TTextEncoding::tcUnicode : TTextEncoding::tcAnsi);
    recorder.Clear();
    recorder.WriteVariant(c.value);
    EXPECT_EQ(Code(), Hex(c.bytes)) << c.name;
  }
}

// A variant without a stream form must fail the whole record. The opcode and the name "p" belong
// ahead of the variant, so if they stayed in the buffer, a reader would take the next record's
// bytes for the missing value.
TEST_F(RecorderTest, VariantsOfOtherKindsAreRefused) {
  const struct {
    TQuibVariant value;
    const char* param;
  } cases[] = {
      {TQuibVariant::Dispatch(nullptr), "TQuibDocument.WriteVariant [9]"},
  };
  // One record already in the buffer shows that a refusal goes back to the start of the failed
  // record and not to an empty stream.
  recorder.WriteRecord<TQuibOpCode::NewTab>();
  const std::string before = Code();
  for (const auto& c : cases) {
    const auto error = RaisedError([&] { recorder.WriteRecord<TQuibOpCode::SetParam>(u"p", c.value); });
    ASSERT_TRUE(error) << c.param;
    EXPECT_EQ(error->ErrorNo(), 0);
    EXPECT_EQ(error->StdMsg(), "000:Internal error");
    EXPECT_EQ(error->Param1(), c.param);
    // The failed record leaves nothing behind, not even its opcode.
    EXPECT_EQ(Code(), before);
  }
  // Recording goes on normally after a refusal: the two NewTab bytes stand side by side.
  recorder.WriteRecord<TQuibOpCode::NewTab>();
  EXPECT_EQ(Code(), Hex("7B 7B"));
}

// Round trip with values at the edges of their ranges. They are read in the order of writing,
// because points, rectangles and plain integers carry no type tag; a reader of the wrong size
// would shift everything behind it.
TEST_F(RecorderTest, ReadersReturnWhatTheWritersWrote) {
  UseUnicode();
  const std::array<TPoint, 2> points = {{{1, -1}, {2147483647, -2147483647 - 1}}};
  recorder.WriteRecord<TQuibOpCode::TextOut>(std::int32_t{10}, std::int32_t{-20}, u"\u20AC\u0416");
  recorder.WritePoints(points);
  recorder.WriteAnsiString("caf\xE9");
  recorder.WriteVariant(TQuibVariant::AnsiString("x"));
  recorder.WriteVariant(TQuibVariant::UString(u"\u0416"));
  recorder.WriteVariant(TQuibVariant::Date(45000.25));
  // This is -(2^53 + 1), which a double cannot represent: a detour through floating point would
  // come back as -9007199254740992.
  recorder.WriteVariant(TQuibVariant::Int64(-9007199254740993));
  recorder.WriteVariant(TQuibVariant::UInt64(18446744073709551615ULL));
  recorder.WriteObject(TRecordedObjectRef::Canvas());
  recorder.WriteObject(TRecordedObjectRef::None());
  recorder.WriteRect({-1, -2, -3, -4});

  recorder.SetPosition(0);
  EXPECT_EQ(recorder.ReadOpCode(), static_cast<std::uint8_t>(TQuibOpCode::TextOut));
  // A record is its opcode followed directly by its operands, so the single-value readers can take
  // it apart.
  EXPECT_EQ(recorder.ReadIntegers(2), (std::vector<std::int32_t>{10, -20}));
  EXPECT_EQ(recorder.ReadString(), u"\u20AC\u0416");
  EXPECT_EQ(recorder.ReadPoints(), (std::vector<TPoint>(points.begin(), points.end())));
  // ReadString returns UTF-16 whatever the stored kind; the Ansi byte E9 becomes U+00E9.
  EXPECT_EQ(recorder.ReadString(), u"caf\u00E9");
  const TQuibVariant ansi = recorder.ReadVariant();
  // Inside a variant the two string kinds stay apart, so a reader gets varString for Ansi text and
  // varUString for wide text.
  EXPECT_EQ(ansi.VarType(), varString);
  EXPECT_EQ(ansi.AnsiTextValue(), "x");
  const TQuibVariant wide = recorder.ReadVariant();
  EXPECT_EQ(wide.VarType(), varUString);
  EXPECT_EQ(wide.TextValue(), u"\u0416");
  const TQuibVariant date = recorder.ReadVariant();
  EXPECT_EQ(date.VarType(), varDate);
  EXPECT_EQ(date.FloatValue(), 45000.25);
  const TQuibVariant wideSigned = recorder.ReadVariant();
  EXPECT_EQ(wideSigned.VarType(), varInt64);
  EXPECT_EQ(wideSigned.IntegerValue(), -9007199254740993);
  const TQuibVariant wideUnsigned = recorder.ReadVariant();
  EXPECT_EQ(wideUnsigned.VarType(), varUInt64);
  EXPECT_EQ(wideUnsigned.UInt64Value(), 18446744073709551615ULL);
  EXPECT_TRUE(recorder.ReadObject().Ref.IsCanvas());
  EXPECT_TRUE(recorder.ReadObject().Ref.IsNone());
  // The sixteen bytes of the rectangle are still ahead here; EndOfCode turns true once the last of
  // them is read.
  EXPECT_FALSE(recorder.EndOfCode());
  EXPECT_EQ(recorder.ReadRect(), (TRect{-1, -2, -3, -4}));
  EXPECT_TRUE(recorder.EndOfCode());
}

TEST_F(RecorderTest, StringReadersAcceptEveryKind) {
  // Kind 1, kind 2 and kind 0 (1252) spellings of the same text.
  recorder.AssignCode(FromHex("01 02000000 E900 AC20  02 02000000 E900 AC20  00 02000000 E9 80"));
  // In the Ansi spelling the byte 80 is the euro sign, so two bytes give the same text as the four
  // of the wide kinds. No writer case in these tests produces kind 1, which makes this the check
  // that it can still be read.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(recorder.ReadString(), u"\u00E9\u20AC") << i;
  EXPECT_TRUE(recorder.EndOfCode());
}

// In format 1 a string ends with a zero byte and has neither kind nor count, and a variant starts
// with a 32-bit type code instead of a kind byte.
TEST_F(RecorderTest, OlderFormat) {
  recorder.SetDocumentFormatVersion(OlderFormatVersion);
  UseUnicode();  // format 1 has 8-bit strings only
  recorder.WriteString(u"Ab");
  recorder.WriteString(u"");
  recorder.WriteVariant(TQuibVariant::Integer(5));
  recorder.WriteVariant(TQuibVariant::UString(u"z"));
  recorder.WriteRecord<TQuibOpCode::DefineTab>(std::int32_t{3});
  // In order: "Ab" with its zero, the empty string as a lone zero, type code 3 with the integer 5,
  // type code 8 with the string "z", and opcode 64 with its operand 3.
  EXPECT_EQ(Code(), Hex("416200 00 03000000 05000000 08000000 7A00 64 03000000"));

  recorder.SetPosition(0);
  EXPECT_EQ(recorder.ReadString(), u"Ab");
  EXPECT_EQ(recorder.ReadString(), u"");
  EXPECT_EQ(recorder.ReadVariant().IntegerValue(), 5);
  // The wide variant comes back as Ansi text, since this format has no place to note that it was
  // written from UTF-16.
  EXPECT_EQ(recorder.ReadVariant().AnsiTextValue(), "z");

  // Records whose older layout differs are not written in that format.
  const auto error = RaisedError([&] { recorder.WriteRecord<TQuibOpCode::NamedStyle>(u"a", u"b", u"c"); });
  ASSERT_TRUE(error);
  EXPECT_EQ(error->ErrorNo(), 43);
  // A zero character would end the string early when read back, so it cannot be written in format
  // 1.
  EXPECT_EQ(RaisedError([&] { recorder.WriteString(std::u16string(1, u'\0')); })->ErrorNo(), 43);
  // An unsupported version is refused when it is set, before any record could be written in it.
  EXPECT_EQ(RaisedError([&] { recorder.SetDocumentFormatVersion(3); })->ErrorNo(), 42);
}

// Each damaged stream is refused with "108" and the read position stays.
TEST_F(RecorderTest, DamagedStreamsAreRefused) {
  struct Case {
    const char* name;
    std::string bytes;
    std::function<void(TQuibDocument&)> read;
    std::uint8_t format = CurrentFormatVersion;
  };
  // Counts and lengths have to be tested against the bytes that remain: a length of 7FFFFFFF with
  // one byte behind it, or a billion strings in an empty stream, must fail as damage and not as a
  // huge allocation. FFFFFFFF reads as -1, and a negative count is damage too.
  const Case cases[] = {
      {"empty", "", [](TQuibDocument& d) { d.ReadOpCode(); }},
      {"short integer", "010203", [](TQuibDocument& d) { d.ReadInteger(); }},
      {"short float", "01020304050607", [](TQuibDocument& d) { d.ReadDateTime(); }},
      {"short rect", "01000000 02000000 03000000", [](TQuibDocument& d) { d.ReadRect(); }},
      {"integers beyond the data", "01000000", [](TQuibDocument& d) { d.ReadIntegers(2); }},
      {"string header cut", "02 0100", [](TQuibDocument& d) { d.ReadString(); }},
      {"string beyond the data", "02 05000000 4100", [](TQuibDocument& d) { d.ReadString(); }},
      {"huge string length", "00 FFFFFF7F 41", [](TQuibDocument& d) { d.ReadString(); }},
      {"negative string length", "00 FFFFFFFF", [](TQuibDocument& d) { d.ReadString(); }},
      {"unknown string kind", "03 00000000", [](TQuibDocument& d) { d.ReadString(); }},
      {"second string missing", "00 00000000", [](TQuibDocument& d) { d.ReadStrings(2); }},
      {"string count beyond the data", "", [](TQuibDocument& d) { d.ReadStrings(1000000000); }},
      {"negative point count", "FFFFFFFF", [](TQuibDocument& d) { d.ReadPoints(); }},
      {"huge point count", "FFFFFF7F 01000000 02000000", [](TQuibDocument& d) { d.ReadPoints(); }},
      {"variant value missing", "01 0100", [](TQuibDocument& d) { d.ReadVariant(); }},
      {"variant string damaged", "00 04 00000000", [](TQuibDocument& d) { d.ReadVariant(); }},
      {"object code below -2", "FDFFFFFF", [](TQuibDocument& d) { d.ReadObject(); }},
      {"object not made by a replay", "00000000", [](TQuibDocument& d) { d.ReadObject(); }},
      {"format-1 string without its end", "4142", [](TQuibDocument& d) { d.ReadString(); }, OlderFormatVersion},
      {"format-1 variant cut", "03000000 01", [](TQuibDocument& d) { d.ReadVariant(); }, OlderFormatVersion},
  };
  for (const Case& c : cases) {
    // A fresh document for each case keeps the format version and the read position from carrying
    // over.
    TQuibDocument document(&quib);
    document.SetDocumentFormatVersion(c.format);
    document.AssignCode(FromHex(c.bytes));
    const auto error = RaisedError([&] { c.read(document); });
    ASSERT_TRUE(error) << c.name;
    EXPECT_EQ(error->ErrorNo(), 108) << c.name << ": " << error->what();
    // Compound reads go back to their own start. In "second string missing" the first string is
    // complete and five bytes long, yet the position is 0 again and not 5.
    EXPECT_EQ(document.Position(), 0u) << c.name;
  }
}

// An unknown variant kind raises error 0 with the reader's name, unlike an unknown string kind,
// which counts as damage and raises 108.
TEST_F(RecorderTest, VariantKindsOutsideTheStreamRaiseInternalError) {
  for (const char* bytes : {"05", "08 00", "FF"}) {
    recorder.AssignCode(FromHex(bytes));
    const auto error = RaisedError([&] { recorder.ReadVariant(); });
    ASSERT_TRUE(error) << bytes;
    EXPECT_EQ(error->ErrorNo(), 0);
    EXPECT_EQ(error->Param1(), "TQuibDocument.ReadVariant");
  }
  // Format 1: an empty variant's type code, and a code beyond 16 bits.
  recorder.SetDocumentFormatVersion(OlderFormatVersion);
  // The bytes 03000100 are the code 65539, whose low 16 bits are 3, the integer code. Cutting the
  // code to 16 bits before the check would accept it and return 5.
  for (const char* bytes : {"00000000", "03000100 05000000"}) {
    recorder.AssignCode(FromHex(bytes));
    EXPECT_EQ(RaisedError([&] { recorder.ReadVariant(); })->Param1(), "TQuibDocument.ReadVariant") << bytes;
  }
}

TEST_F(RecorderTest, ObjectsAreResolvedAgainstTheReplay) {
  // Stand-ins for content objects: only their addresses are used.
  auto& first = reinterpret_cast<TQuibVisualObject&>(quib);
  auto& second = reinterpret_cast<TQuibVisualObject&>(recorder);
  // The order of these calls sets the indexes: first becomes 0 and second becomes 1. The stream 1,
  // 0, 1, 2 thus names second, first, second again and an object that was not added.
  recorder.AddPlayingVisualObject(&first);
  recorder.AddPlayingVisualObject(&second);
  recorder.AssignCode(FromHex("01000000 00000000 01000000 02000000"));
  EXPECT_EQ(recorder.ReadObject().Object, &second);
  EXPECT_EQ(recorder.ReadObject().Object, &first);
  // Once forgotten, index 1 no longer resolves, although the stream still names it. The failed
  // read stays at offset 8, the third reference.
  recorder.ForgetPlayingVisualObject(&second);
  EXPECT_EQ(RaisedError([&] { recorder.ReadObject(); })->ErrorNo(), 108);
  EXPECT_EQ(recorder.Position(), 8u);
  // A refused read does not advance, so the position is moved by hand to the fourth reference.
  recorder.SetPosition(12);
  EXPECT_EQ(RaisedError([&] { recorder.ReadObject(); })->ErrorNo(), 108);
}

TEST_F(RecorderTest, CodeStream) {
  recorder.WriteRecord<TQuibOpCode::DocumentEnd>();
  // The stream keeps room ahead of its data; the code ends with the data.
  EXPECT_EQ(recorder.CodeSize(), 1u);
  recorder.SetPosition(0);
  EXPECT_FALSE(recorder.EndOfCode());
  recorder.ReadOpCode();
  EXPECT_TRUE(recorder.EndOfCode());
  EXPECT_EQ(RaisedError([&] { recorder.ReadOpCode(); })->ErrorNo(), 108);

  // Writers append whatever the read position.
  recorder.SetPosition(0);
  recorder.WriteRecord<TQuibOpCode::BeginPath>();
  EXPECT_EQ(Code(), Hex("02 5E"));
  // Trimming must leave the code unchanged, and the next record must still land directly behind
  // it.
  recorder.TrimBuffer();
  EXPECT_EQ(Code(), Hex("02 5E"));
  recorder.WriteRecord<TQuibOpCode::CloseFigure>();
  EXPECT_EQ(Code(), Hex("02 5E 5F"));

  // Clear also resets the read position, or EndOfCode could not hold with no code left. The 600
  // written afterwards is hexadecimal 258, stored as 58020000.
  recorder.Clear();
  EXPECT_EQ(recorder.CodeSize(), 0u);
  EXPECT_TRUE(recorder.EndOfCode());
  recorder.WriteRecord<TQuibOpCode::MetafileRes>(std::int32_t{600});
  EXPECT_EQ(Code(), Hex("1F 58020000"));
}

// The base class gives neutral answers: no graphic, no resource even though the filter accepts
// whatever it is shown, and a save that raises an error naming itself. LoadFromStream sets the
// playing quib even when the stream is empty; before that call there is none.
TEST_F(RecorderTest, BaseVirtualOperations) {
  EXPECT_EQ(recorder.GetImageGraphic(u"Pic1"), nullptr);
  EXPECT_EQ(recorder.GetInteractiveResource(u"R", [](const TQuibResource&) { return true; }), nullptr);
  EXPECT_EQ(recorder.PlayingQuib(), nullptr);
  std::istringstream in;
  recorder.LoadFromStream(in);
  EXPECT_EQ(recorder.PlayingQuib(), &quib);
  std::ostringstream out;
  EXPECT_EQ(RaisedError([&] { recorder.SaveToStream(out); })->Param1(), "TQuibDocument.SaveToStream");
}

// ---- The component's recorded settings ----------------------------------------------

TEST_F(RecorderTest, ComponentSettingsAreRecordedDuringADocument) {
  quib.SetCanvas(std::make_unique<TestPageCanvas>(quib));
  quib.CreateRecorder();
  ASSERT_NE(quib.Recorder(), nullptr);
  // No document open: nothing is recorded.
  quib.SetJpegQuality(40);
  EXPECT_EQ(quib.Recorder()->CodeSize(), 0u);

  // The setters record once a document is open, so these calls come before the settings that are
  // expected in the stream.
  quib.Canvas().OpenDocument();
  quib.OpenDocument();
  quib.SetJpegQuality(50);
  quib.SetJpegQuality(50);  // unchanged: not recorded again
  quib.SetImageCompressMode(TPdfCompressMode::cpZlib);
  quib.SetSmartStretchDraw(false);
  quib.SetPageNumberFormat(TPageNumberFormat::pf01, TPageNumberFormat::pfUpcaseRoman);
  // Four records in call order; the repeated quality of 50 (32 in hexadecimal) appears once. The
  // last record holds both page number formats, 1 and 6, behind opcode 05.
  EXPECT_EQ(Hex(quib.Recorder()->Code()), Hex("1B 32000000  1A 01  1C 00  05 01 06"));

  // A refused value records nothing.
  EXPECT_TRUE(RaisedError([&] { quib.SetJpegQuality(0); }));
  // Still the 5 + 2 + 2 + 3 bytes from above. The value has to be checked before it is recorded,
  // or a replay would meet the refused setting.
  EXPECT_EQ(quib.Recorder()->CodeSize(), 12u);

  // A new recorder replaces the old one and starts empty.
  quib.CreateRecorder();
  EXPECT_EQ(quib.Recorder()->CodeSize(), 0u);
  // The replacement is tied to the same quib, which matters because the quib's encoding decides
  // how strings are written.
  EXPECT_EQ(quib.Recorder()->RecordingQuib(), &quib);
}

}  // namespace
}  // namespace quib::testing
