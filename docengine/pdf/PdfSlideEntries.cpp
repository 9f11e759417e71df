#include "docengine/pdf/PdfSlideEntries.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "docengine/core/resources/PdfObjectWriter.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/settings/SlideTransitions.h"
#include "docengine/pdf/PdfNumbers.h"

namespace quib {
namespace {

// How a style names its direction: not at all, horizontal or vertical, or
// as an angle.
enum class TDirectionForm : std::uint8_t { None, Dimension, Angle };

struct TTransitionEntry {
  std::string_view Style;   // the value of "/S"
  std::string_view Prefix;  // the entries before the direction
  TDirectionForm Direction;
  std::string_view Suffix;  // the entries after it
};

// In TSlideTransitionStyle order; tnRandom has no entry of its own. The
// fly-in scale is a number (a reader ignores a name there).
constexpr std::array<TTransitionEntry, 16> TransitionEntries = {{
    {{}, {}, TDirectionForm::None, {}},                     // tnRandom
    {{}, {}, TDirectionForm::None, {}},                     // tnNone
    {"Blinds", "/Dm/", TDirectionForm::Dimension, {}},      // tnBlinds
    {"Wipe", "/Di ", TDirectionForm::Angle, {}},            // tnWipe
    {"Dissolve", {}, TDirectionForm::None, {}},             // tnDissolve
    {"Glitter", "/Di ", TDirectionForm::Angle, {}},         // tnGlitter
    {"Push", "/Di ", TDirectionForm::Angle, {}},            // tnPush
    {"Cover", "/Di ", TDirectionForm::Angle, {}},           // tnCover
    {"Uncover", "/Di ", TDirectionForm::Angle, {}},         // tnUncover
    {"Fade", {}, TDirectionForm::None, {}},                 // tnFade
    {"Split", "/M/I/Dm/", TDirectionForm::Dimension, {}},   // tnSplitIn
    {"Split", "/M/O/Dm/", TDirectionForm::Dimension, {}},   // tnSplitOut
    {"Box", "/M/I/Dm/", TDirectionForm::Dimension, {}},     // tnBoxIn
    {"Box", "/M/O/Dm/", TDirectionForm::Dimension, {}},     // tnBoxOut
    {"Fly", "/M/I/Di ", TDirectionForm::Angle, "/SS 0.5"},  // tnFlyIn
    {"Fly", "/M/O/Di ", TDirectionForm::Angle, "/SS 1.5"},  // tnFlyOut
}};

constexpr std::array<std::string_view, 2> DimensionNames = {"H", "V"};
constexpr std::array<std::string_view, 5> AngleNames = {"0", "90", "180", "270", "315"};

}  // namespace

void CompletePageDictionary(const TSlideParams& aParams, TPdfObjectWriter& aWriter) {
  const auto styleIndex = static_cast<std::size_t>(aParams.TransitionStyle());
  if (aParams.TransitionStyle() == TSlideTransitionStyle::tnRandom || styleIndex >= TransitionEntries.size()) {
    RaiseQuibError(TQuibMessage::InternalError, "TSlideParams.CompletePageDictionary");
  }
  std::string duration = "/Dur ";
  AppendPdfInteger(duration, aParams.SlideDuration());
  aWriter.EmitLine(duration);
  if (aParams.TransitionStyle() == TSlideTransitionStyle::tnNone) return;

  const TTransitionEntry& entry = TransitionEntries[styleIndex];
  std::size_t direction = aParams.Direction();
  if (direction >= static_cast<std::size_t>(SlideTransitionDirectionCount(aParams.TransitionStyle()))) direction = 0;
  std::string line = "/Trans<</Type/Trans/D ";
  AppendPdfNumber(line, aParams.TransitionDuration());
  line += "/S/";
  line += entry.Style;
  line += entry.Prefix;
  switch (entry.Direction) {
    case TDirectionForm::None:
      break;
    case TDirectionForm::Dimension:
      line += DimensionNames.at(direction);
      break;
    case TDirectionForm::Angle:
      line += AngleNames.at(direction);
      break;
  }
  line += entry.Suffix;
  line += ">>";
  aWriter.EmitLine(line);
}

}  // namespace quib
