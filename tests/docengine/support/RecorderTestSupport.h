#pragma once
// Shared pieces of the recorder tests: a locale with the 1252 code page, a
// component whose text encoding decides the string kind, and byte helpers
// that show recorded code as hexadecimal.

#include <gtest/gtest.h>

#include <cctype>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "docengine/core/recording/QuibDocument.h"
#include "tests/docengine/support/QuibSettingsFixture.h"

namespace quib::testing {

// Upper-case hexadecimal, two digits per byte, no separators.
inline std::string Hex(std::span<const std::byte> bytes) {
  static constexpr char Digits[] = "0123456789ABCDEF";
  std::string out;
  for (const std::byte b : bytes) {
    const auto v = std::to_integer<unsigned>(b);
    out += Digits[v >> 4];
    out += Digits[v & 0xF];
  }
  return out;
}

// "02 02000000 4100": the spaces only group the operands.
inline std::string Hex(std::string_view grouped) {
  std::string out;
  for (const char c : grouped) {
    if (c != ' ') out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return out;
}

inline std::vector<std::byte> FromHex(std::string_view grouped) {
  const std::string digits = Hex(grouped);
  std::vector<std::byte> bytes;
  for (std::size_t i = 0; i + 1 < digits.size(); i += 2) {
    bytes.push_back(static_cast<std::byte>(std::stoi(digits.substr(i, 2), nullptr, 16)));
  }
  return bytes;
}

class RecorderTest : public ::testing::Test {
 protected:
  void UseUnicode() { quib.SetTextEncoding(TTextEncoding::tcUnicode); }
  std::string Code() const { return Hex(recorder.Code()); }

  platform::ScopedLocale locale{LocaleWithPaper(9)};
  TestQuib quib;
  TQuibDocument recorder{&quib};
};

}  // namespace quib::testing
