/*
 * Forms the key a font is shared under, makes and measures its manager, and keeps account of the
 * characters used. Create picks the kind by text encoding and loads the metrics before handing the
 * manager out; the constructor only opens the bitmap with the font selected. The bitmap, FFont and
 * FBitmapFontSize are one shared state, so a change of size goes through SetBitmapFontSize. Used
 * characters are marked in code rows kept sorted by identifier, and ComputeSelections has to run
 * after the last character is marked, since marking alone does not update a row's count and range.
 */
#include "docengine/core/fonts/FontManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

#include "docengine/core/text/AnsiText.h"
#include "docengine/core/text/Charsets.h"
#include "docengine/core/fonts/FontManagerAnsi.h"
#include "docengine/core/fonts/FontManagerUnicode.h"
#include "docengine/core/settings/LengthUnits.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/text/TextCase.h"
#include "platform/fonts/BidiPlacement.h"
#include "platform/fonts/FontFace.h"

namespace quib {
namespace {

// Metrics are read at this size, where a value in points is one in glyph
// units (1/1000 of the font size).
constexpr int MetricsFontSize = 1000;

std::u16string FoldedName(std::string_view aName) { return UpperCase(Utf8ToUnicode(aName)); }

bool IsAscii(std::string_view aName) {
  // Where char is signed, a byte from 0x80 up is negative and would pass the comparison without
  // the cast.
  return std::all_of(aName.begin(), aName.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Every font of the system is compared with every name a style gives:
// ASCII names, nearly all of them, compare as they stand; others as their
// upper-case texts, where a letter beyond ASCII may match one within it.
// The name given is folded once for the whole list. An ASCII name folds to
// ASCII: a name whose folded text is not ASCII matches none of those.
class TNameMatch {
 public:
  // Keeps a view, not a copy, so the name has to outlive the matcher. The folding is done here
  // once, and operator() may then run for a whole list.
  explicit TNameMatch(std::string_view aName) : FName(aName), FAscii(IsAscii(aName)) {
    if (FAscii) return;
    FFolded = FoldedName(aName);
    FFoldsToAscii = std::all_of(FFolded.begin(), FFolded.end(), [](char16_t c) { return c < 0x80; });
  }

  bool operator()(std::string_view aOther) const {
    const bool otherAscii = IsAscii(aOther);
    if (FAscii && otherAscii) {
      // The form with both ends compares lengths too, so "Arial" does not match "Arial Black".
      return std::equal(FName.begin(), FName.end(), aOther.begin(), aOther.end(),
                        [](char x, char y) { return AsciiUpper(x) == AsciiUpper(y); });
    }
    // An ASCII name against a font beyond ASCII, which few systems have.
    if (FAscii) return FoldedName(FName) == FoldedName(aOther);
    if (otherAscii && !FFoldsToAscii) return false;
    return FFolded == FoldedName(aOther);
  }

 private:
  std::string_view FName;
  bool FAscii;
  // Made for a name beyond ASCII only.
  std::u16string FFolded;
  // Stays true for an ASCII name, for which operator() returns before reading it.
  bool FFoldsToAscii = true;
};

// The measuring bitmap with the font selected; a font no face can be
// found for is not supported.
platform::FontDeviceContext OpenBitmap(int aPixelsPerInch, const platform::TFont& aFont) {
  // Opening the bitmap and selecting the font share one handler, so a failure of either reaches
  // the caller as the same error with the font's name.
  try {
    platform::FontDeviceContext bitmap(aPixelsPerInch);
    bitmap.SelectFont(aFont);
    return bitmap;
  } catch (const platform::FontError&) {
    RaiseQuibError(TQuibMessage::FontNotSupported, aFont.Name());
  }
}

}  // namespace

std::size_t CharacterCount(std::u16string_view aText) {
  std::size_t count = 0;
  // Steps by whole characters: a letter followed by a surrogate pair is three units but counts 2.
  for (std::size_t at = 0; at < aText.size(); at += CharacterAt(aText, at).Units) ++count;
  return count;
}

std::vector<TFontRun> TFontManager::FontRuns(std::u16string_view aText) {
  // An empty text gives no run at all, which keeps the promise that no part is empty.
  if (aText.empty()) return {};
  // shared_from_this needs a manager already owned by a shared_ptr, as Create makes it. The run
  // only views aText, so the caller's text must outlive it.
  return {TFontRun{shared_from_this(), aText}};
}

// ---- Names -------------------------------------------------------------------

std::string TFontManager::MakeStyledFontName(const platform::TFont& aFont, std::span<const std::string> aScreenFonts) {
  std::string name = aFont.Name();
  const auto listed = std::find_if(aScreenFonts.begin(), aScreenFonts.end(), TNameMatch(name));
  // Taking the list's spelling lets names that differ in letter case share one key: "ARIAL" in
  // bold becomes "Arial,Bold" when "Arial" is listed. A name not listed stays as given.
  if (listed != aScreenFonts.end()) name = *listed;
  const bool bold = aFont.Style().Contains(platform::TFontStyle::fsBold);
  const bool italic = aFont.Style().Contains(platform::TFontStyle::fsItalic);
  if (bold && italic) return name + ",BoldItalic";
  if (bold) return name + ",Bold";
  if (italic) return name + ",Italic";
  return name;
}

std::string TFontManager::MakeFontManagerKey(const platform::TFont& aFont, TTextEncoding aEncoding,
                                             std::span<const std::string> aScreenFonts) {
  std::string key = MakeStyledFontName(aFont, aScreenFonts);
  if (aEncoding == TTextEncoding::tcAnsi) {
    // The default charset is resolved first, so a font that asks for it and one that names the
    // same charset outright get one key. Charset 204 on bold Arial ends as "Arial,Bold:204".
    const TFontCharset charset = aFont.Charset() == DefaultCharset ? DefaultAnsiCharset() : aFont.Charset();
    key += ':' + std::to_string(charset);
  }
  return key;
}

std::string TFontManager::EscapeFontName(std::string_view aName) {
  std::string escaped;
  escaped.reserve(aName.size());
  for (const char c : aName) {
    if (c == ' ') {
      escaped += "#20";
    } else {
      escaped += c;
    }
  }
  return escaped;
}

// ---- Life --------------------------------------------------------------------

std::shared_ptr<TFontManager> TFontManager::Create(const platform::TFont& aFont, const TFontManagerSettings& aSettings,
                                                   TFontManagerIdentity aIdentity) {
  std::shared_ptr<TFontManager> manager;
  if (aSettings.TextEncoding == TTextEncoding::tcUnicode) {
    manager = std::make_shared<TFontManager_Unicode>(aFont, aSettings, std::move(aIdentity));
  } else {
    manager = std::make_shared<TFontManager_Ansi>(aFont, aSettings, std::move(aIdentity));
  }
  // LoadMetrics is virtual and so runs only once the object is complete: called from the base
  // constructor, it would not reach the derived kind. If it throws, the shared_ptr releases the
  // manager.
  manager->LoadMetrics();
  return manager;
}

// Members initialize in the order of their declaration, so FBitmap comes before FSettings and has
// to take its resolution from aSettings. FBitmapFontSize starts at the size OpenBitmap has just
// selected.
TFontManager::TFontManager(const platform::TFont& aFont, const TFontManagerSettings& aSettings,
                           TFontManagerIdentity aIdentity)
    : FBitmap(OpenBitmap(aSettings.PixelsPerInch, aFont)),
      FFontManagerKey(std::move(aIdentity.Key)),
      FPdfFontName("/F" + std::to_string(aIdentity.Index)),
      FPostScriptFontName(std::move(aIdentity.PostScriptFontName)),
      FWindowsFontName(aFont.Name()),
      FSettings(aSettings),
      FFont(aFont),
      FBitmapFontSize(aFont.Size()) {
  FSymbolic =
      std::any_of(FSettings.SymbolicFonts.begin(), FSettings.SymbolicFonts.end(), TNameMatch(FWindowsFontName));
}

TFontManager::~TFontManager() = default;

// ---- Measuring ---------------------------------------------------------------

double TFontManager::PixelToPoint(double aPixels) const { return aPixels * 72.0 / FBitmap.PixelsPerInch(); }

int TFontManager::DesignToGlyphUnits(int aFontUnits) const {
  // An advance of 1139 in a font of 2048 units to the em gives 556.15, hence 556.
  return static_cast<int>(std::nearbyint(aFontUnits * 1000.0 / FBitmap.UnitsPerEm()));
}

void TFontManager::SetBitmapFontSize(int aSize) {
  if (aSize == FBitmapFontSize) return;
  FFont.SetSize(aSize);
  try {
    FBitmap.SelectFont(FFont);
  } catch (const platform::FontError&) {
    RaiseQuibError(TQuibMessage::FontNotSupported, FWindowsFontName);
  }
  // Recorded only after the selection succeeds, so a size the bitmap refused is tried again at the
  // next call rather than taken as current.
  FBitmapFontSize = aSize;
}

void TFontManager::LoadCommonMetrics(platform::TextCoding aCoding) {
  // All values below are read at this size, and the bitmap is left at it: later measuring at a
  // text's own size must select that size first.
  SetBitmapFontSize(MetricsFontSize);
  FTextMetrics = FBitmap.TextMetrics(aCoding);
  if ((FTextMetrics.tmPitchAndFamily & platform::TMPF_TRUETYPE) == 0) {
    RaiseQuibError(TQuibMessage::NotTrueType, FWindowsFontName);
  }
  // Dividing by the size gives pixels per point of size, then points: 1200 pixels at 96 pixels per
  // inch become 1.2, then 0.9.
  FAscent = PixelToPoint(FTextMetrics.tmAscent / double{MetricsFontSize});
  const double averageCharWidth = std::nearbyint(PixelToPoint(FTextMetrics.tmAveCharWidth));
  // Raised to 0 before the cast, because converting a negative double to an unsigned type is
  // undefined.
  FAverageCharWidth = static_cast<std::uint32_t>(std::max(0.0, averageCharWidth));

  FOutlineTextMetrics = FBitmap.OutlineTextMetrics(aCoding);
  if (FSettings.EmbedFonts && (FOutlineTextMetrics.otmfsType & platform::EMBED_NOT_ALLOWED) != 0) {
    RaiseQuibError(TQuibMessage::FontEmbeddingNotAllowed, FWindowsFontName);
  }
  // Gives fractions of the font size, so a caller multiplies by the size in points: 100 pixels at
  // 96 per inch are 0.075, or 0.9 points at size 12.
  const auto perPoint = [this](int aPixels) { return PixelToPoint(aPixels / double{MetricsFontSize}); };
  FUnderlineThickness = perPoint(FOutlineTextMetrics.otmsUnderscoreSize);
  FUnderlineOffset = perPoint(FOutlineTextMetrics.otmsUnderscorePosition);
  FStrikeOutThickness = perPoint(FOutlineTextMetrics.otmsStrikeoutSize);
  FStrikeOutOffset = perPoint(FOutlineTextMetrics.otmsStrikeoutPosition);
}

std::uint16_t TFontManager::PxWidthFontSize(const TFontTextState& aState) {
  // Widened before the sign is dropped, since the lowest int has no positive counterpart in int.
  // Size -12 gives 12, and 70000 is capped at 65535.
  const std::int64_t magnitude = std::abs(static_cast<std::int64_t>(aState.FontSize));
  return static_cast<std::uint16_t>(std::min<std::int64_t>(magnitude, std::numeric_limits<std::uint16_t>::max()));
}

// A sum of 2500 at size 12 is 30 points, converted to document units; five characters with spacing
// 2 then add 8. The spacing is already in document units and does not grow with the font size.
int TFontManager::GlyphSumToUnits(std::int64_t aGlyphSum, std::size_t aLength, const TFontTextState& aState) {
  const long double points =
      static_cast<long double>(aGlyphSum) * std::fabs(static_cast<long double>(aState.FontSize)) / 1000.0L;
  // The test also keeps an empty text from wrapping the unsigned aLength - 1 round to a huge
  // number.
  const std::int64_t spacing =
      aLength > 1 ? static_cast<std::int64_t>(aLength - 1) * aState.CharacterSpacing : std::int64_t{0};
  const std::int64_t width = PointToUnit(PointsPerUnit(aState.LengthUnit), points) + spacing;
  return static_cast<int>(std::clamp<std::int64_t>(width, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

std::vector<bool> TFontManager::RightToLeft(const platform::CharacterPlacement& aPlacement) {
  std::vector<bool> directions;
  directions.reserve(aPlacement.Classes.size());
  for (const std::uint8_t cls : aPlacement.Classes) {
    // In the Win32 API Hebrew and Arabic share one class value, so a single comparison serves
    // both.
    directions.push_back(cls == platform::GCPCLASS_HEBREW || cls == platform::GCPCLASS_LOCALNUMBER);
  }
  return directions;
}

// ---- Used characters ---------------------------------------------------------

void TFontManager::RegisterCharacters(std::u16string_view aText) {
  for (std::size_t at = 0; at < aText.size();) {
    const TTextCharacter character = CharacterAt(aText, at);
    // A Unicode manager may add a row here. References to other rows stay valid, because the list
    // holds pointers and inserting moves only those.
    const TCharLocation location = LocateChar(character.Code);
    location.Row.SelectChar(location.Index);
    at += character.Units;
  }
}

void TFontManager::ComputeSelections() {
  for (const std::unique_ptr<TFontCodeRow>& row : FCodeRows) {
    // Has to come before ComputeSelection, which counts the marks set so far.
    if (FMustSelectAll) row->SelectAll();
    row->ComputeSelection();
  }
}

// ---- Rows --------------------------------------------------------------------

TFontCodeRow& TFontManager::AddCodeRow(std::unique_ptr<TFontCodeRow> aRow) {
  // A second row with the same identifier would land behind the first, where FindCodeRow does not
  // reach it, so each identifier is to be entered once.
  const auto at = std::upper_bound(FCodeRows.begin(), FCodeRows.end(), aRow->CodeRowID(),
                                   [](std::uint32_t id, const std::unique_ptr<TFontCodeRow>& row) {
                                     return id < row->CodeRowID();
                                   });
  return **FCodeRows.insert(at, std::move(aRow));
}

TFontCodeRow* TFontManager::FindCodeRow(std::uint32_t aCodeRowID) const {
  // The remembered pointer stays good when rows are added, as the rows themselves do not move. A
  // failed search leaves it unchanged.
  if (FLastRowFound != nullptr && FLastRowFound->CodeRowID() == aCodeRowID) return FLastRowFound;
  const auto at = std::lower_bound(FCodeRows.begin(), FCodeRows.end(), aCodeRowID,
                                   [](const std::unique_ptr<TFontCodeRow>& row, std::uint32_t id) {
                                     return row->CodeRowID() < id;
                                   });
  // lower_bound stops at the first identifier not below the one sought, which may be a greater
  // one, so equality is checked separately.
  if (at == FCodeRows.end() || (*at)->CodeRowID() != aCodeRowID) return nullptr;
  FLastRowFound = at->get();
  return FLastRowFound;
}

// A negative index turns into a huge unsigned one, so at() throws std::out_of_range for it just as
// for an index past the end.
TFontCodeRow& TFontManager::CodeRows(int aIndex) { return *FCodeRows.at(static_cast<std::size_t>(aIndex)); }

const TFontCodeRow& TFontManager::CodeRows(int aIndex) const { return *FCodeRows.at(static_cast<std::size_t>(aIndex)); }

// ---- Font data ---------------------------------------------------------------

std::optional<std::size_t> TFontManager::FontDataSize(std::uint32_t aTag) const { return FBitmap.FontDataSize(aTag); }

std::optional<std::size_t> TFontManager::ReadFontData(std::uint32_t aTag, std::size_t aOffset,
                                                      std::span<std::byte> aBuffer) const {
  // TrueType tables do not depend on the selected size, so the subsetter may read them whatever
  // size was measured last.
  return FBitmap.ReadFontData(aTag, aOffset, aBuffer);
}

}  // namespace quib
