// The byte layout of the stored calculation table, written and read by one
// list of fields.
#include "tests/models/CalculationTable.h"

#include <bit>
#include <cstring>
#include <stdexcept>

namespace dz::testing {
namespace {

// Eight bytes, newline included. No case count follows: cases run on until the bytes end.
constexpr std::string_view kMagic = "DZCALC1\n";
constexpr std::size_t kShapeIndicatorBytes = 3;  // "LMH" at most

// Every field of a case in file order. The visitor has Real(double&),
// Small(T&) for a value of one byte (bool, enum, model index) and
// Text(std::string&, size) for a text of fixed width.
template <typename Case, typename Visitor>
void VisitFields(Case& c, Visitor& v) {
  // The order of these calls is the file format. Swapping two fields of equal size would still
  // decode existing tables without an error, but into the wrong fields.
  v.Small(c.Options.ModelIndex);
  v.Small(c.Options.FacingKind);
  v.Small(c.Options.TwoLayers);
  v.Small(c.Options.LightWall);
  v.Small(c.LightWall.Insulated);
  v.Small(c.FacingSet.PorousCloth);
  v.Small(c.FacingSet.Perforated.Pattern);
  // Pointers into the case itself, so a reading visitor fills it in place.
  for (TPorousLayer* layer : {&c.FirstLayer, &c.SecondLayer}) {
    v.Real(layer->Thickness);
    v.Real(layer->FlowResistivity);
  }
  v.Real(c.LightWall.Depth);
  v.Real(c.LightWall.SurfaceMass);
  TFacingSet& f = c.FacingSet;
  for (double* value : {&f.ClothFlowResistance, &f.PanelMass, &f.Slats.Thickness, &f.Slats.Gap, &f.Slats.Period,
                        &f.Slats.OpenArea, &f.Slots.Thickness, &f.Slots.Length, &f.Slots.Width,
                        &f.Slots.PeriodAlong, &f.Slots.PeriodAcross, &f.Slots.OpenArea,
                        &f.Perforated.Thickness, &f.Perforated.Spacing, &f.Perforated.Radius,
                        &f.Perforated.Spacing2, &f.Perforated.OpenArea}) {
    v.Real(*value);
  }

  // Stores the real part before the imaginary part. Bands outside first to last are not in the
  // file, so a decoded case keeps its initial values there.
  const auto complexBands = [&v](TBandComplex& z, int first, int last) {
    for (int band = first; band <= last; ++band) {
      v.Real(z[band].Re);
      v.Real(z[band].Im);
    }
  };
  complexBands(c.SurfaceImpedance, kFirstModelBand, kLastBand);
  complexBands(c.SurfaceAdmittance, kFirstTableBand, kLastTableBand);
  for (TBandReal* values : {&c.AlphaNormal, &c.AlphaRandom, &c.TransmissionLoss}) {
    for (int band = kFirstModelBand; band <= kLastBand; ++band) v.Real((*values)[band]);
  }
  // The means start at kFirstUsedOctave but the alphas at octave 1, so the two runs can differ in
  // length.
  for (int octave = kFirstUsedOctave; octave <= kLastUsedOctave; ++octave) v.Real(c.OctaveMeans[octave]);
  for (int octave = 1; octave <= kLastUsedOctave; ++octave) v.Real(c.OctaveAlpha[octave]);
  v.Real(c.NRC);
  v.Real(c.AlphaW);
  v.Text(c.ShapeIndicators, kShapeIndicatorBytes);
  v.Small(c.ClassLetter);
}

class TWriter {
 public:
  explicit TWriter(std::string& out) : FOut(out) {}
  // Lowest byte first whatever the host's byte order: 1.0, bits 3FF0000000000000, is stored as 00
  // 00 00 00 00 00 F0 3F. Copying the bits avoids any rounding.
  void Real(double value) {
    auto bits = std::bit_cast<std::uint64_t>(value);
    for (int i = 0; i < 8; ++i, bits >>= 8) FOut.push_back(static_cast<char>(bits & 0xFF));
  }
  // Keeps the low byte alone, so values must lie in 0 to 255; 300 would come back as 44.
  template <typename T>
  void Small(T value) {
    FOut.push_back(static_cast<char>(value));
  }
  // Pads with zero bytes: "LM" in a field of three becomes L, M, 0.
  void Text(const std::string& text, std::size_t width) {
    if (text.size() > width) throw std::runtime_error("calculation table: text wider than its field");
    FOut.append(text);
    FOut.append(width - text.size(), '\0');
  }

 private:
  std::string& FOut;
};

// Consumes a view from the front without copying, so the caller's bytes must outlive the reader.
class TReader {
 public:
  explicit TReader(std::string_view bytes) : FBytes(bytes) {}
  void Real(double& value) {
    std::uint64_t bits = 0;
    const std::string_view raw = Take(8);
    // Goes from the last byte to the first, undoing the writer's order. The unsigned cast stops a
    // byte such as F0 from extending its sign over the higher bits.
    for (int i = 7; i >= 0; --i) bits = (bits << 8) | static_cast<unsigned char>(raw[static_cast<std::size_t>(i)]);
    value = std::bit_cast<double>(bits);
  }
  template <typename T>
  void Small(T& value) {
    value = static_cast<T>(static_cast<unsigned char>(Take(1)[0]));
  }
  // Overload resolution prefers this to the template for bool, so flags get a stricter check than
  // enums and indices.
  void Small(bool& value) {
    const auto byte = static_cast<unsigned char>(Take(1)[0]);
    if (byte > 1) throw std::runtime_error("calculation table: a flag is neither 0 nor 1");
    value = byte == 1;
  }
  void Text(std::string& text, std::size_t width) {
    const std::string_view raw = Take(width);
    // A text that fills its field has no zero byte; find then returns npos and substr takes the
    // full width.
    text.assign(raw.substr(0, raw.find('\0')));
  }
  bool AtEnd() const { return FBytes.empty(); }
  std::string_view Take(std::size_t count) {
    if (FBytes.size() < count) throw std::runtime_error("calculation table: the file ends inside a case");
    const std::string_view taken = FBytes.substr(0, count);
    FBytes.remove_prefix(count);
    return taken;
  }

 private:
  std::string_view FBytes;
};

}  // namespace

// Defaults and cleared spectra come first, since the case's inputs then overwrite part of them.
// The case's Options are not carried into the state.
TCalculationState StateOf(const TTableCase& tableCase) {
  TCalculationState state;
  SetConstructionDefaults(state);
  ClearSpectra(state);
  state.FirstLayer = tableCase.FirstLayer;
  state.SecondLayer = tableCase.SecondLayer;
  state.LightWall = tableCase.LightWall;
  state.FacingSet = tableCase.FacingSet;
  return state;
}

// Octave means, shape indicators and class letter come from the outcome, the rest from the state.
// The inputs of the case stay as they are.
void StoreResults(const TCalculationState& state, const TCalculationOutcome& outcome, TTableCase& tableCase) {
  tableCase.SurfaceImpedance = state.SurfaceImpedance;
  tableCase.SurfaceAdmittance = state.SurfaceAdmittance;
  tableCase.AlphaNormal = state.AlphaNormal;
  tableCase.AlphaRandom = state.AlphaRandom;
  tableCase.TransmissionLoss = state.TransmissionLoss;
  tableCase.OctaveMeans = outcome.OctaveMeans;
  tableCase.OctaveAlpha = state.OctaveAlpha;
  tableCase.NRC = state.NRC;
  tableCase.AlphaW = state.AlphaW;
  tableCase.ShapeIndicators = outcome.Rating.ShapeIndicators;
  tableCase.ClassLetter = outcome.Rating.ClassLetter;
}

std::string EncodeCalculationTable(std::span<const TTableCase> cases) {
  std::string out(kMagic);
  TWriter writer(out);
  // Takes each case by copy because VisitFields needs a case it may modify, while the span is
  // const.
  for (TTableCase c : cases) VisitFields(c, writer);
  return out;
}

std::vector<TTableCase> DecodeCalculationTable(std::string_view bytes) {
  TReader reader(bytes);
  // Input shorter than the magic already fails inside Take. The magic alone is a valid table with
  // no cases.
  if (reader.Take(kMagic.size()) != kMagic) throw std::runtime_error("calculation table: not a calculation table");
  std::vector<TTableCase> cases;
  // The end is tested only between cases, so a case cut short makes Take throw instead of being
  // dropped.
  while (!reader.AtEnd()) {
    TTableCase c;
    VisitFields(c, reader);
    cases.push_back(c);
  }
  return cases;
}

}  // namespace dz::testing
