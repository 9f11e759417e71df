/*
 * Writes calculated spectra as lines of two columns and reads a pasted column of numbers back into
 * a fixed array. Both directions go through the locale-aware number functions. Reading does not
 * fail on bad text: it puts 0 in that place and leaves it to NumbersRead to tell how much was
 * understood.
 */
#include "app/ClipboardTexts.h"

#include "app/NumberFormat.h"
#include "app/NumberInput.h"

namespace dz {
namespace {

const QString kTab = QStringLiteral("\t");
const QString kLineEnd = QStringLiteral("\r\n");
constexpr int kFrequencyDigits = 4;
constexpr int kRatingDigits = 7;

// Blanks and control characters (everything up to the space) at both ends go.
QString TrimControls(const QString& text) {
  qsizetype start = 0;
  qsizetype end = text.size();
  while (start < end && text.at(start).unicode() <= u' ') ++start;
  while (end > start && text.at(end - 1).unicode() <= u' ') --end;
  // A text of nothing but blanks leaves start equal to end and gives an empty string.
  return text.mid(start, end - start);
}

}  // namespace

QString AbsorptionSpectrumText(const TCalculationState& state) {
  QString text;
  for (int band = kFirstTableBand; band <= kLastTableBand; ++band) {
    const auto k = static_cast<std::size_t>(band);
    text += FloatToStrG(BandFrequencies[k], kFrequencyDigits) + kTab + FloatToStrF(state.AlphaRandom[k], 2) + kLineEnd;
  }
  text += QStringLiteral("NRC") + kTab + FloatToStrG(state.NRC, kRatingDigits) + kLineEnd;
  text += QStringLiteral("Aw") + kTab + FloatToStrG(state.AlphaW, kRatingDigits) + kLineEnd;
  return text;
}

QString AdmittanceSpectrumText(const TCalculationState& state) {
  QString text;
  for (int band = kFirstTableBand; band <= kLastTableBand; ++band) {
    const TComplex& y = state.SurfaceAdmittance[static_cast<std::size_t>(band)];
    text += FloatToStrG(y.Re, kFrequencyDigits) + kTab + FloatToStrF(y.Im, 2) + kLineEnd;
  }
  return text;
}

TPastedReference ParseReferenceText(const QString& text) {
  TPastedReference pasted;
  QString rest = text;
  // The loop runs once per value, not once per line, so further lines are ignored and a short text
  // leaves empty candidates for the remaining rounds.
  for (double& value : pasted.Values) {
    const qsizetype lineFeed = rest.indexOf(QLatin1Char('\n'));
    // Without a line feed the rest of the text is the last value.
    const qsizetype taken = lineFeed >= 0 ? lineFeed + 1 : rest.size();
    // This also removes the carriage return before the line feed, so both kinds of line end read
    // alike.
    const QString candidate = TrimControls(rest.left(taken));
    rest.remove(0, taken);
    try {
      value = StrToFloat(candidate);
      ++pasted.NumbersRead;
    } catch (const EConvertError&) {
      value = 0.0;
    }
  }
  return pasted;
}

}  // namespace dz
