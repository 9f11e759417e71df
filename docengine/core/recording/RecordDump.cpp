/*
 * Renders a recorded stream as text, one line per record with its offset, opcode byte, name and
 * operands. DumpRecordedCode drives a decoder from the start of the stream and passes each record
 * to DumpRecord, which formats each operand by the type it holds. Control characters in strings
 * are escaped, so that they cannot break a line. The first damaged record ends the listing with a
 * line that holds its error.
 */
#include "docengine/core/recording/RecordDump.h"

#include <charconv>
#include <cstdio>
#include <type_traits>

#include "docengine/core/text/AnsiText.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/values/VariantConversions.h"

namespace quib {
namespace {

// A line feed comes out as \x0A. Bytes from 0x80 up pass unchanged, since they belong to
// multi-byte UTF-8 characters.
std::string Quoted(std::string_view utf8) {
  std::string out = "\"";
  for (const char c : utf8) {
    // Where char is signed, those bytes would be negative and pass the test for control characters
    // below.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte == 0x7F) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02X", byte);
      out += escape;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// Without a precision, to_chars gives the shortest text that reads back as the same double,
// whatever the locale: 0.1 prints as 0.1. It writes no terminator, hence the string built up to
// result.ptr. The buffer holds the longest such text.
std::string Number(double value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string Point(const TPoint& p) { return "(" + std::to_string(p.X) + "," + std::to_string(p.Y) + ")"; }

std::string Rect(const TRect& r) {
  return "(" + std::to_string(r.Left) + "," + std::to_string(r.Top) + "," + std::to_string(r.Right) + "," +
         std::to_string(r.Bottom) + ")";
}

std::string Object(TRecordedObjectRef ref) {
  if (ref.IsCanvas()) return "canvas";
  if (ref.IsNone()) return "none";
  return "#" + std::to_string(ref.Index());
}

// The prefix keeps a variant apart from a plain operand: an integer 5 prints as int:5 here and as
// 5 there. Kinds without a case print as a question mark.
std::string Variant(const TQuibVariant& value) {
  switch (VariantKind(value)) {
    case TValueKind::vkString:
      if (value.BaseType() == varString) return "ansi:" + Quoted(UnicodeToUtf8(AnsiToUnicode(value.AnsiTextValue())));
      return "string:" + Quoted(UnicodeToUtf8(value.TextValue()));
    case TValueKind::vkInteger:
      return "int:" + UnicodeToUtf8(VariantToStr(value));
    case TValueKind::vkFloat:
      return "float:" + Number(value.FloatValue());
    case TValueKind::vkDateTime:
      return "datetime:" + Number(value.FloatValue());
    case TValueKind::vkBoolean:
      return value.IntegerValue() != 0 ? "bool:True" : "bool:False";
    default:
      return "?";
  }
}

// The count comes first, so two points give 2[(0,0) (10,5)] and an empty list gives 0[].
template <typename List, typename Format>
std::string Listed(const List& items, Format format) {
  std::string out = std::to_string(items.size()) + "[";
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += ' ';
    out += format(items[i]);
  }
  return out + "]";
}

std::string Operand(const TOperandValue& operand) {
  return std::visit(
      [](const auto& value) -> std::string {
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, bool>) {
          return value ? "True" : "False";
        } else if constexpr (std::is_same_v<T, std::uint8_t> || std::is_same_v<T, std::int32_t>) {
          // to_string takes a byte as a number, so 65 prints as 65 and not as a letter.
          return std::to_string(value);
        } else if constexpr (std::is_same_v<T, double>) {
          // Date-time operands arrive here as well and print as bare numbers; only the opcode's
          // layout tells them from floats.
          return Number(value);
        } else if constexpr (std::is_same_v<T, TPoint>) {
          return Point(value);
        } else if constexpr (std::is_same_v<T, TRect>) {
          return Rect(value);
        } else if constexpr (std::is_same_v<T, std::u16string>) {
          return Quoted(UnicodeToUtf8(value));
        } else if constexpr (std::is_same_v<T, TQuibVariant>) {
          return Variant(value);
        } else if constexpr (std::is_same_v<T, TRecordedObjectRef>) {
          return Object(value);
        } else if constexpr (std::is_same_v<T, std::vector<TPoint>>) {
          return Listed(value, Point);
        } else {
          // Takes whatever type is left, which is the list of rects; a type added to TOperandValue
          // needs a branch of its own above.
          return Listed(value, Rect);
        }
      },
      operand);
}

// The error's text on one line.
std::string OneLine(std::string text) {
  std::string out;
  for (const char c : text) {
    // Dropping the carriage return turns a CR LF pair into one space, not two.
    if (c == '\r') continue;
    out += c == '\n' ? ' ' : c;
  }
  return out;
}

}  // namespace

std::string DumpRecord(const TDecodedRecord& record) {
  std::string line = std::to_string(record.Offset) + " " + std::to_string(record.OpCodeByte) + " ";
  if (!record.Known()) return line + "(not an opcode, skipped)";
  line += record.Info->Name;
  for (const TOperandValue& operand : record.Operands) line += " " + Operand(operand);
  return line;
}

std::string DumpRecordedCode(std::span<const std::byte> code, std::uint8_t formatVersion) {
  TRecordDecoder decoder(code, formatVersion);
  std::string listing;
  while (!decoder.AtEnd()) {
    try {
      listing += DumpRecord(decoder.Next()) + "\n";
    } catch (const EQuibError& error) {
      // Next has put the position back, so this is the offset at which the damaged record starts.
      listing += std::to_string(decoder.Position()) + " damaged: " + OneLine(error.what()) + "\n";
      // Where the next record begins is unknown, and another Next would fail at the same place
      // without end.
      break;
    }
  }
  return listing;
}

}  // namespace quib
