/*
 * Fixes the byte layout, reading rules and buffer ownership of the memory stream. Writers append
 * at the position, readers take from it, and most tests compare the raw memory or set the position
 * back and read the same values again. A stream may own its buffer, borrow one for reading, or
 * have none after a release, and that state decides whether writing is allowed. With a growth step
 * the size can exceed the data, so tests trim before they compare whole contents.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "docengine/core/errors/QuibError.h"
#include "docengine/core/streams/QuibMemoryStream.h"

namespace quib {
namespace {

// Takes the whole memory whatever the position is, including the slack of a growth step that has
// not been trimmed.
std::string Bytes(const TQuibMemoryStream& stream) {
  const auto memory = stream.Memory();
  return std::string(reinterpret_cast<const char*>(memory.data()), memory.size());
}

// Only a view of the characters: the text must outlive the stream that borrows it.
std::span<const std::byte> AsBytes(std::string_view s) { return std::as_bytes(std::span(s.data(), s.size())); }

// Runs `read` and expects the "043" read error, with the position unchanged.
template <typename Read>
void ExpectReadError(TQuibMemoryStream& stream, Read read) {
  const std::size_t position = stream.Position();
  try {
    read();
    ADD_FAILURE() << "no error";
  } catch (const EQuibError& e) {
    EXPECT_EQ(e.ErrorNo(), 43) << e.what();
  }
  EXPECT_EQ(stream.Position(), position);
}

TEST(QuibMemoryStream, TextLayouts) {
  using namespace std::string_literals;
  // A text is a kind byte (0 for 8-bit, 1 for wide, 2 for Unicode), a 32-bit little-endian length
  // and the characters. The length counts characters, not bytes: u"abc" has length 3 and 6 bytes
  // behind it. Some literals are split because a hex escape would otherwise swallow a following
  // letter such as a.
  const struct {
    const char* name;
    void (*write)(TQuibMemoryStream&);
    std::string bytes;
  } cases[] = {
      {"unicode", [](TQuibMemoryStream& s) { s.WriteUnicodeString(u"abc"); },
       "\x02\x03\x00\x00\x00" "a\0b\0c\0"s},
      {"string", [](TQuibMemoryStream& s) { s.WriteString(u"\u20AC"); }, "\x02\x01\x00\x00\x00\xAC\x20"s},
      {"wide", [](TQuibMemoryStream& s) { s.WriteWideString(u"ab"); }, "\x01\x02\x00\x00\x00" "a\0b\0"s},
      {"ansi", [](TQuibMemoryStream& s) { s.WriteAnsiString("abc"); }, "\x00\x03\x00\x00\x00" "abc"s},
      {"empty", [](TQuibMemoryStream& s) { s.WriteAnsiString(""); }, "\x00\x00\x00\x00\x00"s},
      {"zero-terminated", [](TQuibMemoryStream& s) { s.WriteNullTerminatedString("ab"); }, "ab\0"s},
      {"raw", [](TQuibMemoryStream& s) { s.WriteRawByteString("x\0y"s); }, "x\0y"s},
      {"lines", [](TQuibMemoryStream& s) {
         // The line break stands between lines and not after the last one, so an empty line in the
         // middle shows as two breaks in a row.
         s.WriteLine("q");
         s.WriteLine("");
         s.WriteLine("Q");
       },
       "q\n\nQ"s},
      {"values", [](TQuibMemoryStream& s) {
         // Plain values have no kind byte: -2 is FE FF FF FF, and 1.0 is the eight bytes of a
         // little-endian double ending in F0 3F.
         s.WriteBoolean(true);
         s.WriteByte(0xFE);
         s.WriteInteger(-2);
         s.WriteFloat(1.0);
       },
       "\x01\xFE\xFE\xFF\xFF\xFF" "\0\0\0\0\0\0\xF0\x3F"s},
  };
  for (const auto& c : cases) {
    TQuibMemoryStream stream;
    c.write(stream);
    EXPECT_EQ(Bytes(stream), c.bytes) << c.name;
  }
}

TEST(QuibMemoryStream, ReadsBackWhatWasWritten) {
  TQuibMemoryStream stream;
  // Leaves slack behind the data, which the reads at the end must not take for content.
  stream.SetAllocUnit(64);
  stream.WriteBoolean(false);
  stream.WriteByte(200);
  stream.WriteInteger(std::numeric_limits<std::int32_t>::min());
  stream.WriteFloat(-0.1);
  stream.WriteDateTime(45000.75);
  stream.WriteAnsiString("Caf\xE9");
  stream.WriteUnicodeString(u"Caf\u00E9 \u20AC \u0416");
  stream.WriteWideString(u"");
  stream.WriteNullTerminatedString("zt");
  stream.WriteRawByteString("raw");
  stream.SetPosition(0);

  EXPECT_FALSE(stream.ReadBoolean());
  EXPECT_EQ(stream.ReadByte(), 200);
  EXPECT_EQ(stream.ReadInteger(), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(stream.ReadFloat(), -0.1);
  EXPECT_EQ(stream.ReadDateTime(), 45000.75);
  // The same text is read twice from here, once as 8-bit text and once as Unicode, to show that
  // the stored kind does not bind the reader to one type.
  const std::size_t ansiAt = stream.Position();
  EXPECT_EQ(stream.ReadStringToAnsi(), "Caf\xE9");
  stream.SetPosition(ansiAt);
  EXPECT_EQ(stream.ReadStringToUnicode(), u"Caf\u00E9");
  const std::size_t unicodeAt = stream.Position();
  EXPECT_EQ(stream.ReadString(), u"Caf\u00E9 \u20AC \u0416");
  // Converted to the 8-bit code page: the euro sign is there, Cyrillic is not.
  stream.SetPosition(unicodeAt);
  EXPECT_EQ(stream.ReadStringToAnsi(), "Caf\xE9 \x80 ?");
  EXPECT_EQ(stream.ReadStringToWide(), u"");
  EXPECT_EQ(stream.ReadNullTerminatedString(), "zt");
  // A length of -1 means the rest of the data, so it ends at the last written byte and not at the
  // end of the buffer.
  EXPECT_EQ(stream.ReadRawByteString(-1), "raw");
  // The slack of the growth step is not data.
  EXPECT_GT(stream.Size(), stream.Position());
  // At the end of the data a value of fixed size is an error, while the two open-ended reads below
  // give an empty text.
  ExpectReadError(stream, [&] { stream.ReadByte(); });
  EXPECT_EQ(stream.ReadRawByteString(-1), "");
  EXPECT_EQ(stream.ReadNullTerminatedString(), "");
}

TEST(QuibMemoryStream, ShortAndCorruptDataGiveErrors) {
  using namespace std::string_literals;
  // Each case breaks one rule. The text body promises 3 characters, 6 bytes, and has 5. The
  // negative length is -1, which in a header must not mean the rest of the data. The huge one,
  // 0x7FFFFFFF wide characters, needs 4294967294 bytes, more than a signed 32-bit count can hold.
  const struct {
    const char* name;
    std::string bytes;
    void (*read)(TQuibMemoryStream&);
  } cases[] = {
      {"integer", "\x01\x02\x03"s, [](TQuibMemoryStream& s) { s.ReadInteger(); }},
      {"float", "1234567"s, [](TQuibMemoryStream& s) { s.ReadFloat(); }},
      {"byte", ""s, [](TQuibMemoryStream& s) { s.ReadBoolean(); }},
      {"text header", "\x02\x03\x00"s, [](TQuibMemoryStream& s) { s.ReadString(); }},
      {"text body", "\x02\x03\x00\x00\x00" "a\0b\0c"s, [](TQuibMemoryStream& s) { s.ReadString(); }},
      {"ansi body", "\x00\x04\x00\x00\x00" "abc"s, [](TQuibMemoryStream& s) { s.ReadStringToAnsi(); }},
      {"negative length", "\x00\xFF\xFF\xFF\xFF"s, [](TQuibMemoryStream& s) { s.ReadStringToAnsi(); }},
      {"huge length", "\x02\xFF\xFF\xFF\x7F" "ab"s, [](TQuibMemoryStream& s) { s.ReadStringToWide(); }},
      {"unknown kind", "\x07\x00\x00\x00\x00"s, [](TQuibMemoryStream& s) { s.ReadStringToUnicode(); }},
      {"raw", "abc"s, [](TQuibMemoryStream& s) { s.ReadRawByteString(4); }},
      {"buffer", "abc"s, [](TQuibMemoryStream& s) {
         std::byte out[4];
         s.ReadBuffer(out);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Borrowed exactly, so that any read past the end shows under the sanitizer.
    std::vector<std::byte> exact(c.bytes.size());
    // An empty vector may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (!exact.empty()) std::memcpy(exact.data(), c.bytes.data(), exact.size());
    TQuibMemoryStream stream;
    stream.AssignBuffer(std::span<const std::byte>(exact), 0);
    ExpectReadError(stream, [&] { c.read(stream); });
  }

  // A position past the data is an error for exact reads and an empty partial read.
  TQuibMemoryStream stream;
  stream.WriteRawByteString("ab");
  // Setting a position past the data is allowed by itself; only what is done there decides whether
  // it is an error.
  stream.SetPosition(5);
  // The rest of the data is empty exactly at the end, but from beyond the end even this read
  // fails.
  ExpectReadError(stream, [&] { stream.ReadRawByteString(-1); });
  std::byte out[2];
  EXPECT_EQ(stream.Read(out), 0u);
  stream.SetPosition(1);
  // Two bytes are asked for and one is left: a partial read returns how many it got instead of
  // failing.
  EXPECT_EQ(stream.Read(out), 1u);
  EXPECT_EQ(out[0], std::byte{'b'});
}

TEST(QuibMemoryStream, NullTerminatedStopsAtZeroOrEnd) {
  TQuibMemoryStream stream;
  // The length is given because the literal contains a zero, at which the constructor without it
  // would stop.
  stream.WriteRawByteString(std::string("one\0two", 7));
  stream.SetPosition(0);
  EXPECT_EQ(stream.ReadNullTerminatedString(), "one");
  // Three characters and the zero, which is consumed too; the second text ends with the data, so
  // no zero is counted in its 7.
  EXPECT_EQ(stream.Position(), 4u);
  EXPECT_EQ(stream.ReadNullTerminatedString(), "two");
  EXPECT_EQ(stream.Position(), 7u);
}

TEST(QuibMemoryStream, AllocUnitGrowthAndTrim) {
  TQuibMemoryStream stream;
  // A negative step counts as 0, which makes the buffer grow to just what is written.
  stream.SetAllocUnit(-5);
  EXPECT_EQ(stream.AllocUnit(), 0);
  stream.WriteRawByteString("0123456789");
  EXPECT_EQ(stream.Size(), 10u);
  stream.TrimBuffer();  // nothing to trim without a step
  EXPECT_EQ(stream.Size(), 10u);

  stream.Clear();
  stream.SetAllocUnit(100);
  stream.WriteRawByteString("0123456789");
  // The 10 bytes needed plus one step of 100. The next three bytes fit into that slack, and the
  // trim then cuts the size to the 13 bytes written.
  EXPECT_EQ(stream.Size(), 110u);
  stream.WriteRawByteString("abc");  // fits in the step already taken
  EXPECT_EQ(stream.Size(), 110u);
  stream.TrimBuffer();
  EXPECT_EQ(stream.Size(), 13u);
  EXPECT_EQ(Bytes(stream), "0123456789abc");

  // Writing past the end fills the gap with zeros.
  stream.SetAllocUnit(0);
  // The data ends at 13, so bytes 13 and 14 become zeros and the z makes the size 16.
  stream.SetPosition(15);
  stream.WriteByte('z');
  EXPECT_EQ(Bytes(stream), std::string("0123456789abc\0\0z", 16));
}

TEST(QuibMemoryStream, BuffersMoveWithoutCopying) {
  TQuibMemoryStream stream;
  stream.WriteRawByteString("hello");
  // Kept to prove that release and adoption hand over the same memory instead of a copy.
  const std::byte* address = stream.Memory().data();

  TQuibBuffer released = stream.ReleaseBuffer();
  EXPECT_EQ(released.Data(), address);
  EXPECT_EQ(released.Size(), 5u);
  // A released stream has no buffer and cannot be written until Clear gives it a new one of its
  // own.
  EXPECT_FALSE(stream.OwnsBuffer());
  EXPECT_EQ(stream.Size(), 0u);
  try {
    stream.WriteByte(1);
    FAIL() << "write after release";
  } catch (const EQuibError& e) {
    EXPECT_EQ(e.ErrorNo(), 43);
    EXPECT_EQ(e.Param1(), "TQuibMemoryStream.Write");
  }
  stream.Clear();
  EXPECT_TRUE(stream.OwnsBuffer());
  stream.WriteByte('x');
  EXPECT_EQ(Bytes(stream), "x");

  TQuibMemoryStream adopter;
  // The second argument is the starting position, so reading the rest leaves out the h. The
  // position is then at the end, and the next write appends.
  adopter.AssignBuffer(std::move(released), 1);
  EXPECT_TRUE(adopter.OwnsBuffer());
  EXPECT_EQ(adopter.Memory().data(), address);
  EXPECT_EQ(adopter.ReadRawByteString(-1), "ello");
  adopter.WriteRawByteString("!");
  EXPECT_EQ(Bytes(adopter), "hello!");

  // A borrowed buffer is read in place, never written or handed out.
  const std::string outside = "borrowed";
  TQuibMemoryStream reader;
  reader.AssignBuffer(AsBytes(outside), 2);
  EXPECT_FALSE(reader.OwnsBuffer());
  EXPECT_EQ(reader.ReadRawByteString(3), "rro");
  EXPECT_THROW(reader.WriteByte(0), EQuibError);
  EXPECT_THROW(reader.ReleaseBuffer(), EQuibError);
  // Clear lets go of the borrowed memory without touching it; from here on the stream writes into
  // a buffer of its own.
  reader.Clear();
  reader.WriteByte('y');
  EXPECT_EQ(Bytes(reader), "y");
  EXPECT_EQ(outside, "borrowed");

  // A moved-from stream is empty and usable.
  TQuibMemoryStream moved = std::move(adopter);
  EXPECT_EQ(Bytes(moved), "hello!");
  EXPECT_EQ(adopter.Size(), 0u);  // NOLINT(bugprone-use-after-move)
  adopter.WriteByte('n');
  EXPECT_EQ(Bytes(adopter), "n");
}

TEST(QuibMemoryStream, SameStreamContentComparesAndRewinds) {
  TQuibMemoryStream a, b;
  a.WriteRawByteString("same");
  b.SetAllocUnit(50);
  b.WriteRawByteString("same");
  EXPECT_FALSE(SameStreamContent(a, b));  // b still carries its step
  // The position goes back to the end of the four bytes before the trim, since the comparison may
  // have moved it.
  b.SetPosition(4);
  b.TrimBuffer();
  EXPECT_TRUE(SameStreamContent(a, b));
  EXPECT_EQ(a.Position(), 0u);
  EXPECT_EQ(b.Position(), 0u);
  b.SetPosition(3);
  // Replaces the last letter, giving "sama": the sizes still agree, so this comparison has to look
  // at the bytes.
  b.WriteByte('a');
  EXPECT_FALSE(SameStreamContent(a, b));
}

}  // namespace
}  // namespace quib
