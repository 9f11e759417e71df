// Fuzz target over the job-file reader: the input is a job file of any
// layout. A file the reader refuses must be refused with the reader's own
// error. A file it takes is saved again in the current layout, as the
// window saves the job it opened (the parts the file lacks being the
// window's own), and that file must open again with the same job: a job
// that can be opened and saved but not opened again would be lost.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "app/JobFile.h"
#include "fuzz/FuzzRequire.h"

namespace {

using fuzz::Require;

// Numbers are saved with a fixed count of decimals (`decimals`), or, for
// the layers, in the 15-digit exponent form (decimals < 0), and read back
// to the nearest double.
bool SameNumber(double saved, double read, int decimals) {
  const double written = decimals < 0 ? 1e-14 * std::fabs(saved) : 0.5 * std::pow(10.0, -decimals) * (1 + 1e-9);
  return std::fabs(saved - read) <= written + 1e-15 * std::fabs(saved) + std::numeric_limits<double>::denorm_min();
}

// A header text as the writer keeps it on its line: a CR inside one is
// written as a space.
template <typename TText>
TText OnItsLine(const TText& text) {
  std::string line = text.Str();
  std::replace(line.begin(), line.end(), '\r', ' ');
  return TText(line);
}

dz::TJobHeader OnTheirLines(dz::TJobHeader header) {
  header.JobNo = OnItsLine(header.JobNo);
  header.JobName = OnItsLine(header.JobName);
  header.Spare = OnItsLine(header.Spare);
  header.Initials = OnItsLine(header.Initials);
  for (auto& note : header.Notes) note = OnItsLine(note);
  return header;
}

void RequireSameJob(const dz::TJobFileData& saved, const dz::TJobFileData& read) {
  Require(read.Tag == saved.Tag && read.Version == saved.Version, "the first lines");
  const dz::TJobHeader a = OnTheirLines(saved.Header);
  const dz::TJobHeader& b = read.Header;
  Require(a.JobNo == b.JobNo && a.JobName == b.JobName && a.Spare == b.Spare && a.Initials == b.Initials &&
              a.Notes == b.Notes,
          "the job header");
  Require(SameNumber(saved.OuterLayer.Thickness, read.OuterLayer.Thickness, -1) &&
              SameNumber(saved.OuterLayer.FlowResistivity, read.OuterLayer.FlowResistivity, -1) &&
              SameNumber(saved.InnerLayer.Thickness, read.InnerLayer.Thickness, -1) &&
              SameNumber(saved.InnerLayer.FlowResistivity, read.InnerLayer.FlowResistivity, -1),
          "the layers");
  Require(saved.AbsorberPage == read.AbsorberPage && saved.ResultPage == read.ResultPage, "the pages");
  Require(saved.LightWallOn == read.LightWallOn && saved.TwoLayers == read.TwoLayers && !read.KeepInputs &&
              saved.PorousCloth == read.PorousCloth && saved.ReferenceOn == read.ReferenceOn &&
              saved.NrcShown == read.NrcShown,
          "the switches");
  Require(read.LightWall && SameNumber(saved.LightWall->Depth, read.LightWall->Depth, 6) &&
              saved.LightWall->Insulated == read.LightWall->Insulated &&
              SameNumber(saved.LightWall->SurfaceMass, read.LightWall->SurfaceMass, 10),
          "the light wall");
  Require(SameNumber(saved.ClothFlowResistance, read.ClothFlowResistance, 5), "the cloth");
  Require(read.Slats && SameNumber(saved.Slats->Thickness, read.Slats->Thickness, 5) &&
              SameNumber(saved.Slats->Gap, read.Slats->Gap, 5) &&
              SameNumber(saved.Slats->Period, read.Slats->Period, 5),
          "the slats");
  Require(read.Perforated && !read.KeepPattern && saved.Perforated->Pattern == read.Perforated->Pattern &&
              SameNumber(saved.Perforated->Thickness, read.Perforated->Thickness, 5) &&
              SameNumber(saved.Perforated->Radius, read.Perforated->Radius, 5) &&
              SameNumber(saved.Perforated->Spacing, read.Perforated->Spacing, 5) &&
              SameNumber(saved.Perforated->Spacing2, read.Perforated->Spacing2, 5),
          "the perforated plate");
  Require(read.Slots && SameNumber(saved.Slots->Thickness, read.Slots->Thickness, 5) &&
              SameNumber(saved.Slots->Length, read.Slots->Length, 5) &&
              SameNumber(saved.Slots->Width, read.Slots->Width, 5) &&
              SameNumber(saved.Slots->PeriodAlong, read.Slots->PeriodAlong, 5) &&
              SameNumber(saved.Slots->PeriodAcross, read.Slots->PeriodAcross, 5),
          "the slots");
  Require(read.PanelMass && SameNumber(*saved.PanelMass, *read.PanelMass, 5), "the panel mass");
  for (std::size_t i = 0; i < saved.Reference.size(); ++i) {
    Require(SameNumber(saved.Reference[i], read.Reference[i], 2), "the reference values");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  dz::TJobFileData job;
  try {
    job = dz::ReadJobFile(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const dz::EJobFileError&) {
    return 0;
  }
  // The window holds every part and saves the current layout.
  const dz::TJobFileData defaults;
  job.Version = defaults.Version;
  job.KeepInputs = false;
  job.KeepPattern = false;
  if (!job.LightWall) job.LightWall.emplace();
  if (!job.Slats) job.Slats.emplace();
  if (!job.Perforated) job.Perforated.emplace();
  if (!job.Slots) job.Slots.emplace();
  if (!job.PanelMass) job.PanelMass = 0.0;

  const std::string saved = dz::WriteJobFile(job);
  try {
    RequireSameJob(job, dz::ReadJobFile(saved));
  } catch (const dz::EJobFileError& error) {
    Require(false, std::string("a saved job opens again: ") + error.what());
  }
  return 0;
}
