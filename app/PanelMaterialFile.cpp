/*
 * Reads name and density lines in a loop into a local list and counts the lines for its messages.
 * A problem with the file is not thrown but added to Problems as a sentence; the loop then stops
 * and keeps the materials read so far. The caller's list is overwritten as a whole at the end, or
 * with empty entries when the file cannot be opened, so no old entry survives.
 */
#include "app/PanelMaterialFile.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <string_view>

namespace dz {
namespace {

// Reads a line without its CR LF or LF end; false at the end of the file.
bool ReadLine(std::istream& in, std::string& line) {
  if (!std::getline(in, line)) return false;
  // The file is opened in binary mode, so the CR stays in the line; left there, an empty name
  // would count as a name and ask for a density.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool IsBlankLine(std::string_view line) {
  for (const char c : line) {
    if (!IsBlank(c)) return false;
  }
  return true;
}

// The number at the start of a density line: leading blanks, an optional sign,
// digits with a point; it ends at a blank or the end of the line.
std::optional<double> ParseDensity(std::string_view line) {
  std::size_t start = 0;
  while (start < line.size() && IsBlank(line[start])) ++start;
  std::size_t end = start;
  while (end < line.size() && !IsBlank(line[end])) ++end;
  std::string_view token = line.substr(start, end - start);
  // from_chars takes a minus sign but no plus sign.
  if (!token.empty() && token.front() == '+') token.remove_prefix(1);
  if (token.empty()) return std::nullopt;
  double value = 0.0;
  const auto [rest, error] = std::from_chars(token.data(), token.data() + token.size(), value);
  // from_chars stops at the first character it cannot use: 12,5 yields 12 with the comma left
  // over, which is refused here. It also reads inf and nan, hence the check for a finite value.
  if (error != std::errc() || rest != token.data() + token.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::string Join(std::initializer_list<std::string_view> parts) {
  std::string text;
  for (const std::string_view part : parts) text += part;
  return text;
}

}  // namespace

TPanelMaterialFileResult ReadPanelMaterialFile(const std::filesystem::path& path, TPanelMaterialList& list) {
  TPanelMaterialFileResult result;
  TPanelMaterialList read{};
  const std::string file = path.string();

  std::ifstream in(path, std::ios::binary);
  if (!in) {
    const int error = errno;
    result.Problems.push_back(Join({"Cannot open the panel-material list \"", file, "\": ",
                                    error != 0 ? std::strerror(error) : "unknown error", "."}));
    list = read;
    return result;
  }

  std::string name;
  std::string densityLine;
  int lineNumber = 0;
  while (ReadLine(in, name)) {
    ++lineNumber;
    // Tested after a line has been read, so a file that ends exactly at the limit gives no
    // message.
    if (result.Count == kMaxPanelMaterials) {
      if (IsBlankLine(name)) continue;  // trailing blank lines are no further materials
      const std::string limit = std::to_string(kMaxPanelMaterials);
      result.Problems.push_back(Join({"The panel-material list \"", file, "\" holds more than ", limit,
                                      " materials; only the first ", limit, " are used."}));
      break;
    }
    TPanelMaterial material;
    material.Name = name;
    // An empty name has no density line but still takes a place in the list.
    if (!name.empty()) {
      if (!ReadLine(in, densityLine)) {
        result.Problems.push_back(Join({"The panel-material list \"", file, "\" ends after line ",
                                        std::to_string(lineNumber), " without the density of \"", name,
                                        "\"; the materials before it are used."}));
        break;
      }
      ++lineNumber;
      const std::optional<double> density = ParseDensity(densityLine);
      if (!density) {
        result.Problems.push_back(Join({"The panel-material list \"", file, "\", line ", std::to_string(lineNumber),
                                        ": \"", densityLine,
                                        "\" is not a density in kg/m3; the materials before it are used."}));
        break;
      }
      material.Density = *density;
    }
    read[static_cast<std::size_t>(result.Count)] = std::move(material);
    ++result.Count;
  }
  // A normal end of file sets eof and fail but not bad.
  if (in.bad()) {
    result.Problems.push_back(Join({"Reading the panel-material list \"", file, "\" failed."}));
  }
  list = std::move(read);
  return result;
}

}  // namespace dz
