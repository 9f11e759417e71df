/*
 * Splits a parameter text into name and value pairs once, at construction, and answers every
 * look-up from that list. Value does the searching; Integer and Bytes parse what it finds. A
 * missing name and a malformed value both come back from these two as an empty optional, so a
 * caller that must tell them apart asks Value as well.
 */
#include "companions/SecurityParameters.h"

#include <algorithm>
#include <charconv>

namespace quib::companions {
namespace {

// Folds only A to Z, so other UTF-8 bytes must match exactly.
bool SameName(std::string_view a, std::string_view b) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace

SecurityParameters::SecurityParameters(std::string_view aText) {
  while (!aText.empty()) {
    const std::size_t end = aText.find('\n');
    // Without a line feed `end` is npos and the rest is taken, so an unterminated last line counts
    // too.
    std::string_view line = aText.substr(0, end);
    aText = end == std::string_view::npos ? std::string_view{} : aText.substr(end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    // Split at the first "=", untrimmed: "Reason=a=b" gives the value "a=b".
    FLines.push_back({std::string(line.substr(0, equals)), std::string(line.substr(equals + 1))});
  }
}

std::optional<std::string> SecurityParameters::Value(std::string_view aName) const {
  for (const Line& line : FLines) {
    if (SameName(line.Name, aName)) return line.Value;
  }
  return std::nullopt;
}

std::optional<std::int64_t> SecurityParameters::Integer(std::string_view aName, std::int64_t aLow,
                                                        std::int64_t aHigh) const {
  const std::optional<std::string> text = Value(aName);
  if (!text) return std::nullopt;
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
  // The whole text must be the number: "30s", " 30" and an empty value are refused.
  if (error != std::errc{} || end != text->data() + text->size() || value < aLow || value > aHigh) return std::nullopt;
  return value;
}

std::optional<std::string> SecurityParameters::Bytes(std::string_view aName) const {
  const std::optional<std::string> text = Value(aName);
  if (!text || text->size() % 2 != 0) return std::nullopt;
  std::string bytes;
  bytes.reserve(text->size() / 2);
  for (std::size_t at = 0; at < text->size(); at += 2) {
    unsigned value = 0;
    const char* first = text->data() + at;
    const auto [end, error] = std::from_chars(first, first + 2, value, 16);
    // "4G" stops after one digit and is refused.
    if (error != std::errc{} || end != first + 2) return std::nullopt;
    bytes += static_cast<char>(value);
  }
  return bytes;
}

}  // namespace quib::companions
