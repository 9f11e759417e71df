/*
 * Turns calculated figures into the strings of the result displays. The table cells go through
 * Cell, which formats to fixed decimals and then cuts; the single figures go through FloatToStrF
 * and are not cut.
 */
#include "app/ResultTexts.h"

#include "app/AnsiText.h"
#include "app/FixedNumbers.h"
#include "app/NumberFormat.h"

namespace dz {
namespace {

// The table's cells show only this many characters of their numbers.
constexpr qsizetype kCellCharacters = 5;
constexpr int kCellWidth = 3;

constexpr double kPercent = 100.0;

// The cut takes the left end of text that is already rounded, so 12.345 with three decimals
// becomes "12.34": the last digit is dropped, not rounded again.
QString Cell(double value, int decimals) {
  return QString::fromLatin1(FixedText(value, kCellWidth, decimals)).left(kCellCharacters);
}

}  // namespace

std::array<QString, kThirdOctColumnCount> ThirdOctRowTexts(const TCalculationState& state, int band) {
  const auto k = static_cast<std::size_t>(band);
  using enum TThirdOctColumn;
  // Ref is not set below and stays a null string; ShowThirdOctaveTable skips that column.
  std::array<QString, kThirdOctColumnCount> row;
  const auto set = [&row](TThirdOctColumn column, QString text) { row[static_cast<std::size_t>(column)] = std::move(text); };
  set(Frequency, Cell(BandFrequencies[k], 0));
  set(AlphaN, Cell(state.AlphaNormal[k], 2));
  set(AlphaE, Cell(state.AlphaRandom[k], 2));
  set(GRe, Cell(state.FirstLayerG[k].Re, 3));
  set(GIm, Cell(state.FirstLayerG[k].Im, 3));
  set(ZRe, Cell(state.FirstLayerZc[k].Re, 3));
  set(ZIm, Cell(state.FirstLayerZc[k].Im, 3));
  set(TL, Cell(state.TransmissionLoss[k], 2));
  return row;
}

QString OpenAreaPercentText(double openArea) { return FloatToStrF(kPercent * openArea, 1); }

QString NrcText(double nrc) { return QStringLiteral("NRC ") + FloatToStrF(nrc, 2); }

QString AlphaWText(double alphaW, const QString& shapeIndicators) {
  QString text = FloatToStrF(alphaW, 2);
  if (!shapeIndicators.isEmpty()) text += QStringLiteral(" (") + shapeIndicators + QStringLiteral(")");
  return text;
}

// The view's length is given as 1 because a lone char has no terminating zero.
QString ClassText(const std::string& classWord, char classLetter) {
  return FromAnsi(classWord) + FromAnsi(std::string_view(&classLetter, 1));
}

}  // namespace dz
