// Writing the current layout of a job file.

#include <algorithm>
#include <string>

#include "app/FixedNumbers.h"
#include "app/JobFile.h"

namespace dz {
namespace {

constexpr char kLineEnd[] = "\r\n";
constexpr int kJobNoWidth = 7;
constexpr int kJobNameWidth = 20;
constexpr int kSpareWidth = 9;
constexpr int kPageWidth = 2;

std::string RightAligned(std::string_view text, int width) {
  std::string result(text);
  if (std::ssize(result) < width) result.insert(0, static_cast<std::size_t>(width) - result.size(), ' ');
  return result;
}

std::string Flag(bool value) { return value ? "1" : "0"; }

// A number in its fixed field. One that fills the field or runs past it gets
// a space in front, so that it never runs into the number before it.
std::string Field(double value, int width, int decimals) {
  std::string text = FixedText(value, width, decimals);
  if (std::ssize(text) >= width && text.front() != ' ') text.insert(0, 1, ' ');
  return text;
}

class TJobWriter {
 public:
  void Line(std::string_view text) {
    FText.append(text);
    FText.append(kLineEnd);
  }
  std::string Take() { return std::move(FText); }

 private:
  std::string FText;
};

// Fields of ten characters with five decimals: the cloth, the facings, the panel mass.
std::string Fields10(std::initializer_list<double> values) {
  constexpr int kFieldWidth = 10;
  constexpr int kFieldDecimals = 5;
  std::string line;
  for (const double value : values) line += Field(value, kFieldWidth, kFieldDecimals);
  return line;
}

// A text on its line whatever it holds: a line break inside would end the
// line early, and every line after it would be read as the one before.
// The window's edits never give one; this keeps the file whole if a text does.
std::string OnItsLine(std::string_view text) {
  std::string line(text);
  std::replace_if(line.begin(), line.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  return line;
}

void WriteJobHeader(TJobWriter& out, const TJobHeader& header) {
  out.Line(OnItsLine(RightAligned(header.JobNo, kJobNoWidth) + RightAligned(header.JobName, kJobNameWidth) +
                     RightAligned(header.Spare, kSpareWidth) + header.Initials.Str()));
  for (const auto& note : header.Notes) out.Line(OnItsLine(note));
}

void WritePorousLayer(TJobWriter& out, const TJobLayer& layer) {
  out.Line(ExponentText(layer.Thickness) + ExponentText(layer.FlowResistivity));
}

void WriteLightWall(TJobWriter& out, const TLightWall& wall) {
  out.Line(FixedText(wall.Depth, 2, 6) + " " + Flag(wall.Insulated) + " " + FixedText(wall.SurfaceMass, 5, 10));
}

// The cloth, the slats, the perforated plate with its pattern, the slots and the panel mass.
void WriteFacingSet(TJobWriter& out, const TJobFileData& job) {
  out.Line(Flag(job.PorousCloth));
  out.Line(Fields10({job.ClothFlowResistance}));
  const TSlatFacing& slats = job.Slats.value();
  out.Line(Fields10({slats.Thickness, slats.Gap, slats.Period}));
  const TPerforatedFacing& perforated = job.Perforated.value();
  out.Line(Fields10({perforated.Thickness, perforated.Radius, perforated.Spacing, perforated.Spacing2}));
  out.Line(std::to_string(static_cast<int>(perforated.Pattern)));
  const TSlotFacing& slotFacing = job.Slots.value();
  out.Line(Fields10(
      {slotFacing.Thickness, slotFacing.Length, slotFacing.Width, slotFacing.PeriodAlong, slotFacing.PeriodAcross}));
  out.Line(Fields10({job.PanelMass.value()}));
}

}  // namespace

std::string WriteJobFile(const TJobFileData& job) {
  TJobWriter out;
  out.Line(job.Tag);
  out.Line(job.Version);
  WriteJobHeader(out, job.Header);
  WritePorousLayer(out, job.OuterLayer);
  WritePorousLayer(out, job.InnerLayer);
  out.Line(RightAligned(std::to_string(job.AbsorberPage), kPageWidth) +
           RightAligned(std::to_string(job.ResultPage), kPageWidth));
  out.Line(Flag(job.LightWallOn));
  WriteLightWall(out, job.LightWall.value());
  out.Line(Flag(job.TwoLayers));
  WriteFacingSet(out, job);
  std::string reference;
  for (const double value : job.Reference) reference += Field(value, 6, 2);
  out.Line(reference);
  out.Line(Flag(job.ReferenceOn) + " " + Flag(job.NrcShown));
  return out.Take();
}

}  // namespace dz
