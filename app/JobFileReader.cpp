// Reading job files of every layout. The whole file is read before anything
// is applied, so a file that is cut short or holds a field that is no number
// is refused as a whole.

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "app/JobFile.h"

namespace dz {
namespace {

constexpr double kMillimetresPerMetre = 1000.0;
constexpr int kJobNoWidth = 7;
constexpr int kJobNameWidth = 20;
constexpr int kSpareWidth = 9;
constexpr int kInitialsWidth = 24;
constexpr int kAbsorberPages = 5;
constexpr int kResultPages = 4;
// The second spacing that layouts without it give the perforated facing, in m.
constexpr double kOldSecondSpacing = 0.05;

// Layout numbers: up to 24 the oldest layout in millimetres, from 30 the
// oldest layout in metres; 25 to 27 the intermediate ones; 28 and 29 the current.
constexpr int kLastMillimetreLayout = 24;
constexpr int kLayout25 = 25;
constexpr int kLayout26 = 26;
constexpr int kLayout27 = 27;
constexpr int kFirstMetreOldLayout = 30;

constexpr std::size_t kShownFieldLength = 40;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// A field's text as a message shows it: in quotes, every byte that is no
// printable ASCII character written as \xHH (a backslash as \\), and cut
// with "..." so that it takes at most 40 characters between the quotes.
std::string ShownField(std::string_view field) {
  constexpr char kHexDigits[] = "0123456789ABCDEF";
  constexpr std::string_view kCut = "...";
  std::string shown;
  // Where the text is cut when it turns out too long: after the last whole
  // byte's form that leaves room for the "...".
  std::size_t cutAt = 0;
  for (const char c : field) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == '\\') {
      shown += "\\\\";
    } else if (byte >= 0x20 && byte < 0x7F) {
      shown += c;
    } else {
      shown += {'\\', 'x', kHexDigits[byte >> 4], kHexDigits[byte & 0xF]};
    }
    if (shown.size() > kShownFieldLength) {
      shown.resize(cutAt);
      shown += kCut;
      break;
    }
    if (shown.size() <= kShownFieldLength - kCut.size()) cutAt = shown.size();
  }
  return "'" + shown + "'";
}

std::string_view TrimLeadingSpaces(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  return text;
}

// A number at the start of `token` and the characters it takes. The
// exponent form puts its sign where a blank would be, so a negative field
// follows the one before it without a blank ("3.0E-0002-1.0E+0004" holds
// two numbers): a number ends at the token's end or where a sign begins
// the next one.
struct TLeadingNumber {
  double Value = 0.0;
  std::size_t Length = 0;
};

std::optional<TLeadingNumber> ParseLeadingNumber(std::string_view token) {
  const std::size_t plus = !token.empty() && token.front() == '+' ? 1 : 0;
  const char* const begin = token.data() + plus;
  const char* const end = token.data() + token.size();
  double value = 0.0;
  const auto [stop, error] = std::from_chars(begin, end, value);
  if (error != std::errc() || stop == begin || !std::isfinite(value)) return std::nullopt;
  if (stop != end && *stop != '-' && *stop != '+') return std::nullopt;
  return TLeadingNumber{value, static_cast<std::size_t>(stop - token.data())};
}

std::optional<int> ParseInteger(std::string_view token) {
  if (!token.empty() && token.front() == '+') token.remove_prefix(1);
  int value = 0;
  const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
  if (error != std::errc() || end != token.data() + token.size()) return std::nullopt;
  return value;
}

// The text of a job file as lines, read as the program has always read it:
// whole lines for the header, numbers separated by blanks and line ends for
// the rest, each record ending at its line's end.
class TJobTextReader {
 public:
  explicit TJobTextReader(std::string_view bytes) {
    while (!bytes.empty()) {
      const std::size_t end = bytes.find('\n');
      std::string_view line = bytes.substr(0, end);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      FLines.push_back(line);
      if (end == std::string_view::npos) break;
      bytes.remove_prefix(end + 1);
    }
  }

  // The rest of the current line; the next read starts on the following line.
  std::string_view Line(std::string_view what) {
    if (FLine >= FLines.size()) Fail("the file ends before " + std::string(what));
    const std::string_view line = FLines[FLine].substr(FColumn);
    EndLine();
    return line;
  }

  double Number(std::string_view what) {
    const std::string_view token = Token(what);
    const std::optional<TLeadingNumber> number = ParseLeadingNumber(token);
    if (!number) Fail(ShownField(token) + " is not a number (" + std::string(what) + ")");
    // The rest of the token is the next field.
    FColumn -= token.size() - number->Length;
    return number->Value;
  }

  int Integer(std::string_view what) {
    const std::string_view token = Token(what);
    const std::optional<int> value = ParseInteger(token);
    if (!value) Fail(ShownField(token) + " is not a whole number (" + std::string(what) + ")");
    return *value;
  }

  bool Flag(std::string_view what) { return Integer(what) == 1; }

  void EndLine() {
    if (FLine < FLines.size()) ++FLine;
    FColumn = 0;
  }

  // A file that ends early names its last line; an empty one line 1.
  [[noreturn]] void Fail(const std::string& reason) const {
    const std::size_t line = FLines.empty() ? 0 : std::min(FLine, FLines.size() - 1);
    throw EJobFileError("line " + std::to_string(line + 1) + ": " + reason);
  }

 private:
  std::string_view Token(std::string_view what) {
    while (FLine < FLines.size()) {
      const std::string_view line = FLines[FLine];
      while (FColumn < line.size() && IsBlank(line[FColumn])) ++FColumn;
      if (FColumn < line.size()) break;
      ++FLine;
      FColumn = 0;
    }
    if (FLine >= FLines.size()) Fail("the file ends before " + std::string(what));
    const std::string_view line = FLines[FLine];
    const std::size_t start = FColumn;
    while (FColumn < line.size() && !IsBlank(line[FColumn])) ++FColumn;
    return line.substr(start, FColumn - start);
  }

  std::vector<std::string_view> FLines;
  std::size_t FLine = 0;
  std::size_t FColumn = 0;
};

void ReadJobHeader(TJobTextReader& in, TJobHeader& header) {
  std::string_view line = in.Line("the job header");
  const auto next = [&line](int width) {
    const std::string_view field = line.substr(0, std::min<std::size_t>(static_cast<std::size_t>(width), line.size()));
    line.remove_prefix(field.size());
    return field;
  };
  // The first three fields are right-aligned in their widths; the alignment
  // is not part of the texts.
  header.JobNo = TrimLeadingSpaces(next(kJobNoWidth));
  header.JobName = TrimLeadingSpaces(next(kJobNameWidth));
  header.Spare = TrimLeadingSpaces(next(kSpareWidth));
  header.Initials = next(kInitialsWidth);
  for (auto& note : header.Notes) note = in.Line("the notes");
}

TJobLayer ReadPorousLayer(TJobTextReader& in) {
  TJobLayer layer;
  layer.Thickness = in.Number("a layer's thickness");
  layer.FlowResistivity = in.Number("a layer's flow resistivity");
  in.EndLine();
  return layer;
}

// The oldest files give the thickness in millimetres.
TJobLayer ReadPorousLayerMm(TJobTextReader& in) {
  TJobLayer layer = ReadPorousLayer(in);
  layer.Thickness /= kMillimetresPerMetre;
  return layer;
}

// Two whole numbers in range, or both pages first.
void ReadPages(TJobTextReader& in, TJobFileData& job) {
  const std::string_view line = in.Line("the page line");
  std::vector<std::optional<int>> numbers;
  std::size_t i = 0;
  while (numbers.size() < 2) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    if (i >= line.size()) break;
    const std::size_t start = i;
    while (i < line.size() && !IsBlank(line[i])) ++i;
    numbers.push_back(ParseInteger(line.substr(start, i - start)));
  }
  const bool valid = numbers.size() == 2 && numbers[0] && numbers[1] && *numbers[0] >= 0 &&
                     *numbers[0] < kAbsorberPages && *numbers[1] >= 0 && *numbers[1] < kResultPages;
  job.AbsorberPage = valid ? *numbers[0] : 0;
  job.ResultPage = valid ? *numbers[1] : 0;
}

void ReadLightWall(TJobTextReader& in, TJobFileData& job) {
  TLightWall wall;
  wall.Depth = in.Number("the cavity depth");
  wall.Insulated = in.Flag("the insulation flag");
  wall.SurfaceMass = in.Number("the wall's surface mass");
  in.EndLine();
  job.LightWall = wall;
}

void ReadCloth(TJobTextReader& in, TJobFileData& job) {
  job.PorousCloth = in.Flag("the cloth flag");
  in.EndLine();
  job.ClothFlowResistance = in.Number("the cloth's flow resistance");
  in.EndLine();
}

// Slats, perforated plate (three or four values, then the pattern), slots and
// panel mass, all in metres.
void ReadFacings(TJobTextReader& in, TJobFileData& job, bool withSecondSpacing) {
  TSlatFacing slats;
  slats.Thickness = in.Number("the slat thickness");
  slats.Gap = in.Number("the slat gap");
  slats.Period = in.Number("the slat period");
  in.EndLine();
  job.Slats = slats;

  TPerforatedFacing perforated;
  perforated.Thickness = in.Number("the plate thickness");
  perforated.Radius = in.Number("the hole radius");
  perforated.Spacing = in.Number("the hole spacing");
  perforated.Spacing2 = kOldSecondSpacing;
  perforated.Pattern = TPerforationPattern::ppSquare;
  if (withSecondSpacing) perforated.Spacing2 = in.Number("the second hole spacing");
  in.EndLine();
  if (withSecondSpacing) {
    // A pattern the window does not know leaves the window's choice.
    const int pattern = in.Integer("the hole pattern");
    job.KeepPattern = pattern < 0 || pattern > static_cast<int>(TPerforationPattern::ppDiamondRectangle);
    if (!job.KeepPattern) perforated.Pattern = static_cast<TPerforationPattern>(pattern);
    in.EndLine();
  }
  job.Perforated = perforated;

  TSlotFacing slotFacing;
  slotFacing.Thickness = in.Number("the slot facing's thickness");
  slotFacing.Length = in.Number("the slot length");
  slotFacing.Width = in.Number("the slot width");
  slotFacing.PeriodAlong = in.Number("the slot period");
  slotFacing.PeriodAcross = in.Number("the row spacing");
  in.EndLine();
  job.Slots = slotFacing;

  job.PanelMass = in.Number("the panel mass");
  in.EndLine();
}

// The one facing line of the oldest layout, for the page the file selects, in millimetres.
void ReadOldestFacing(TJobTextReader& in, TJobFileData& job) {
  const auto mm = [&in](std::string_view what) { return in.Number(what) / kMillimetresPerMetre; };
  switch (job.AbsorberPage) {
    case 0:
    case 1: {
      TSlatFacing slats;
      slats.Period = mm("the slat period");
      slats.Gap = mm("the slat gap");
      slats.Thickness = mm("the slat thickness");
      job.Slats = slats;
      break;
    }
    case 2: {
      TPerforatedFacing perforated;
      perforated.Spacing = mm("the hole spacing");
      perforated.Radius = mm("the hole diameter") / 2.0;
      perforated.Thickness = mm("the plate thickness");
      perforated.Spacing2 = kOldSecondSpacing;
      perforated.Pattern = TPerforationPattern::ppSquare;
      job.Perforated = perforated;
      break;
    }
    case 3: {
      TSlotFacing slotFacing;
      slotFacing.PeriodAcross = mm("the row spacing");
      slotFacing.Width = mm("the slot width");
      slotFacing.Thickness = mm("the slot facing's thickness");
      in.Number("the slot facing line");  // a value no version used
      const double endGap = mm("the end gap");
      slotFacing.Length = mm("the slot length");
      slotFacing.PeriodAlong = endGap + slotFacing.Length;
      job.Slots = slotFacing;
      break;
    }
    default:
      job.PanelMass = in.Number("the panel mass");
      break;
  }
  in.EndLine();
}

// The two-layers flag of layouts 25 and 26: 0 one layer, 1 two, anything else keeps the inputs.
void ReadOldTwoLayersFlag(TJobTextReader& in, TJobFileData& job) {
  const int flag = in.Integer("the two-layers flag");
  job.TwoLayers = flag == 1;
  job.KeepInputs = flag != 0 && flag != 1;
  in.EndLine();
}

}  // namespace

int JobLayoutNumber(std::string_view versionText) {
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (versionText.size() < 3 || !digit(versionText[0]) || !digit(versionText[2])) {
    throw EJobFileError("line 2: " + ShownField(versionText) + " is not a version");
  }
  return 10 * (versionText[0] - '0') + (versionText[2] - '0');
}

TJobFileData ReadJobFile(std::string_view bytes) {
  TJobTextReader in(bytes);
  TJobFileData job;
  job.Tag = in.Line("the first line");
  job.Version = in.Line("the version");
  const int n = JobLayoutNumber(job.Version);
  ReadJobHeader(in, job.Header);

  const auto readLayer = n <= kLastMillimetreLayout ? ReadPorousLayerMm : ReadPorousLayer;
  job.OuterLayer = readLayer(in);
  job.InnerLayer = readLayer(in);
  ReadPages(in, job);

  const bool oldest = n <= kLastMillimetreLayout || n >= kFirstMetreOldLayout;
  if (oldest) {
    ReadOldestFacing(in, job);
  } else if (n == kLayout25) {
    ReadFacings(in, job, false);
    ReadOldTwoLayersFlag(in, job);
  } else if (n == kLayout26) {
    ReadCloth(in, job);
    ReadFacings(in, job, false);
    ReadOldTwoLayersFlag(in, job);
  } else {
    job.LightWallOn = in.Flag("the light-wall flag");
    in.EndLine();
    ReadLightWall(in, job);
    job.TwoLayers = in.Flag("the two-layers flag");
    in.EndLine();
    ReadCloth(in, job);
    ReadFacings(in, job, n > kLayout27);
  }

  for (double& value : job.Reference) value = in.Number("the reference values");
  in.EndLine();
  if (n <= kLastMillimetreLayout) {
    job.ReferenceOn = true;
    job.NrcShown = false;
  } else {
    job.ReferenceOn = in.Flag("the reference flag");
    job.NrcShown = in.Flag("the NRC flag");
  }
  return job;
}

}  // namespace dz
