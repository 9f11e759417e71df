// Writing the current layout of a job file.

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

}  // namespace

std::string WriteJobFile(const TJobFileData& job) {
  constexpr int kFieldWidth = 10;
  constexpr int kFieldDecimals = 5;
  const auto fields = [](std::initializer_list<double> values) {
    std::string line;
    for (const double value : values) line += Field(value, kFieldWidth, kFieldDecimals);
    return line;
  };

  TJobWriter out;
  out.Line(job.Tag);
  out.Line(job.Version);
  const TJobHeader& header = job.Header;
  out.Line(RightAligned(header.JobNo, kJobNoWidth) + RightAligned(header.JobName, kJobNameWidth) +
           RightAligned(header.Spare, kSpareWidth) + header.Initials.Str());
  for (const auto& note : header.Notes) out.Line(note.Str());
  for (const TJobLayer& layer : {job.OuterLayer, job.InnerLayer}) {
    out.Line(ExponentText(layer.Thickness) + ExponentText(layer.FlowResistivity));
  }
  out.Line(RightAligned(std::to_string(job.AbsorberPage), kPageWidth) +
           RightAligned(std::to_string(job.ResultPage), kPageWidth));
  out.Line(Flag(job.LightWallOn));
  const TLightWall& wall = job.LightWall.value();
  out.Line(FixedText(wall.Depth, 2, 6) + " " + Flag(wall.Insulated) + " " + FixedText(wall.SurfaceMass, 5, 10));
  out.Line(Flag(job.TwoLayers));
  out.Line(Flag(job.PorousCloth));
  out.Line(fields({job.ClothFlowResistance}));
  const TSlatFacing& slats = job.Slats.value();
  out.Line(fields({slats.Thickness, slats.Gap, slats.Period}));
  const TPerforatedFacing& perforated = job.Perforated.value();
  out.Line(fields({perforated.Thickness, perforated.Radius, perforated.Spacing, perforated.Spacing2}));
  out.Line(std::to_string(static_cast<int>(perforated.Pattern)));
  const TSlotFacing& slotFacing = job.Slots.value();
  out.Line(fields({slotFacing.Thickness, slotFacing.Length, slotFacing.Width, slotFacing.PeriodAlong, slotFacing.PeriodAcross}));
  out.Line(fields({job.PanelMass.value()}));
  std::string reference;
  for (const double value : job.Reference) reference += Field(value, 6, 2);
  out.Line(reference);
  out.Line(Flag(job.ReferenceOn) + " " + Flag(job.NrcShown));
  return out.Take();
}

}  // namespace dz
