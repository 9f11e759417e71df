#pragma once
// The parameter texts the engine hands the security library: lines of a
// name, "=" and a value, each ended by CR LF (a lone line feed also ends a
// line); names in any letter case.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quib::companions {

class SecurityParameters {
 public:
  explicit SecurityParameters(std::string_view aText);

  // The value of the first line of that name; nothing when none has it.
  std::optional<std::string> Value(std::string_view aName) const;
  // A whole number from aLow to aHigh; nothing otherwise.
  std::optional<std::int64_t> Integer(std::string_view aName, std::int64_t aLow, std::int64_t aHigh) const;
  // Bytes written as pairs of hexadecimal digits (either letter case);
  // nothing for another value.
  std::optional<std::string> Bytes(std::string_view aName) const;
  bool Empty() const { return FLines.empty(); }

 private:
  struct Line {
    std::string Name;
    std::string Value;
  };
  std::vector<Line> FLines;
};

}  // namespace quib::companions
