#pragma once
// Fonts the font-layer tests read: the installed Liberation and DejaVu files
// and the fonts the build makes for the tests (make_test_fonts.py).

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/fonts/FontResolver.h"

namespace platform::testfonts {

inline const std::filesystem::path LiberationSans = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
inline const std::filesystem::path DejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

inline std::filesystem::path Made(const char* name) { return std::filesystem::path(DZ_TEST_FONTS_DIR) / name; }

// Makes the test fonts known to fontconfig, once per process.
inline void Register() {
  static const bool registered = [] {
    for (const char* name : {"DzNoEmbedSans.ttf", "DzCffSans.otf", "DzSymbol.ttf", "DzCollection.ttc"}) {
      if (!AddApplicationFontFile(Made(name))) return false;
    }
    return true;
  }();
  ASSERT_TRUE(registered);
}

inline std::vector<std::byte> FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> chars{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::vector<std::byte> bytes(chars.size());
  for (std::size_t i = 0; i < chars.size(); ++i) bytes[i] = static_cast<std::byte>(chars[i]);
  return bytes;
}

inline std::uint32_t BigEndian32(const std::vector<std::byte>& bytes, std::size_t at) {
  return std::to_integer<std::uint32_t>(bytes.at(at)) << 24 | std::to_integer<std::uint32_t>(bytes.at(at + 1)) << 16 |
         std::to_integer<std::uint32_t>(bytes.at(at + 2)) << 8 | std::to_integer<std::uint32_t>(bytes.at(at + 3));
}

// Offset and length of a table from the table directory at `faceOffset`.
struct TableRecord {
  std::size_t Offset = 0;
  std::size_t Length = 0;
};

inline TableRecord FindTable(const std::vector<std::byte>& file, std::size_t faceOffset, std::string_view tag) {
  const std::size_t count = BigEndian32(file, faceOffset + 4) >> 16;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t record = faceOffset + 12 + 16 * i;
    std::string name;
    for (std::size_t k = 0; k < 4; ++k) name += static_cast<char>(file.at(record + k));
    if (name == tag) return {BigEndian32(file, record + 8), BigEndian32(file, record + 12)};
  }
  ADD_FAILURE() << "no table " << tag;
  return {};
}

}  // namespace platform::testfonts
