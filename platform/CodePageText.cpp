/*
 * Turns each byte of a code page into a code point through iconv and keeps the finished 256-entry
 * table in a process-wide map. A lookup holds one lock throughout, so a first request builds its
 * table while other callers wait. Later requests only search the map.
 */
#include "platform/CodePageText.h"

#include <iconv.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace platform {
namespace {

using CodePageTable = std::array<char32_t, 256>;

// The converter's name of a Windows code page.
std::string IconvName(int codePage) {
  constexpr int MacRoman = 10000;
  return codePage == MacRoman ? "MACINTOSH" : "CP" + std::to_string(codePage);
}

CodePageTable MakeCodePageTable(int codePage) {
  const std::string name = IconvName(codePage);
  const iconv_t cd = iconv_open("UTF-32LE", name.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    throw std::invalid_argument("code page " + std::to_string(codePage) + " cannot be converted");
  }
  const std::unique_ptr<void, int (*)(iconv_t)> closer(cd, iconv_close);
  CodePageTable table{};
  for (unsigned byte = 0; byte < 256; ++byte) {
    // One byte at a time, the converter reset before each, so that no state
    // (a combining mark waiting for its base) joins neighbouring bytes.
    char in = static_cast<char>(byte);
    unsigned char out[16] = {};
    char* inPtr = &in;
    std::size_t inLeft = 1;
    char* outPtr = reinterpret_cast<char*>(out);
    std::size_t outLeft = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // The second call flushes a character the converter still holds back, such as a base letter
    // that could take a combining mark.
    const bool converted = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1) &&
                           iconv(cd, nullptr, nullptr, &outPtr, &outLeft) != static_cast<std::size_t>(-1);
    char32_t character = byte;
    // Four bytes are exactly one UTF-32 character: 41 00 00 00 gives 0x41. Any other outcome keeps
    // the byte's own value.
    if (converted && sizeof out - outLeft == 4) {
      character = static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | static_cast<unsigned>(out[3]) << 24);
    }
    table[byte] = character;
  }
  return table;
}

}  // namespace

const std::array<char32_t, 256>& CodePageCharacters(int codePage) {
  static std::mutex mutex;
  static std::map<int, CodePageTable> tables;
  const std::lock_guard lock(mutex);
  auto it = tables.find(codePage);
  // When the build throws, nothing is stored and the next call tries again.
  if (it == tables.end()) it = tables.emplace(codePage, MakeCodePageTable(codePage)).first;
  // Map entries stay in place and none is erased, so the reference outlives the lock.
  return it->second;
}

}  // namespace platform
