/*
 * MakeFileIdentifier adds the process id and the next serial number to its arguments, and
 * ComposeFileIdentifier builds the text from what it is given alone, so equal arguments give equal
 * identifiers. The serial counter is the only shared state; it is atomic, so threads starting
 * documents together draw different numbers.
 */
#include "docengine/pdf/PdfFileIdentifier.h"

#include <unistd.h>

#include <atomic>
#include <charconv>
#include <cmath>

#include "docengine/core/text/AnsiText.h"

namespace quib {
namespace {

constexpr std::size_t MaxIdentifierLength = 255;
constexpr double MillisecondsPerDay = 86400000.0;

std::atomic<std::uint64_t> documentSerial{0};

// aValue in decimal, zero-padded to aWidth digits.
void AppendPadded(std::string& aText, std::uint64_t aValue, std::size_t aWidth) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, aValue).ptr;
  const auto length = static_cast<std::size_t>(end - digits);
  // A value longer than aWidth is kept whole, not cut.
  if (length < aWidth) aText.append(aWidth - length, '0');
  aText.append(digits, length);
}

bool IsAsciiLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

}  // namespace

std::string ComposeFileIdentifier(TDateTime aTimeAtStart, std::string_view aOutputFileName, std::uint32_t aProcessId,
                                  std::uint64_t aSerial) {
  std::string identifier;
  const double milliseconds = std::nearbyint(std::fabs(aTimeAtStart) * MillisecondsPerDay);
  // Converting a double beyond 64 bits is undefined, so such values, infinities and NaN count as
  // 0. A start time of 45000.5 gives 3888043200000, just 13 digits.
  const bool representable = std::isfinite(milliseconds) && milliseconds < 1e19;
  AppendPadded(identifier, representable ? static_cast<std::uint64_t>(milliseconds) : 0, 13);
  AppendPadded(identifier, aProcessId, 10);
  AppendPadded(identifier, aSerial, 20);
  const std::u16string name = Utf8ToUnicode(aOutputFileName);
  // For "output.pdf" positions 3, 6 and 9 add "ttd".
  for (std::size_t position = 3; position <= name.size(); position += 3) {
    const char16_t c = name[position - 1];
    if (IsAsciiLetter(c)) identifier += static_cast<char>(c);
  }
  if (identifier.size() > MaxIdentifierLength) identifier.resize(MaxIdentifierLength);
  return identifier;
}

std::string MakeFileIdentifier(TDateTime aTimeAtStart, std::string_view aOutputFileName) {
  return ComposeFileIdentifier(aTimeAtStart, aOutputFileName, static_cast<std::uint32_t>(::getpid()), ++documentSerial);
}

}  // namespace quib
