// Style parameters by key and as text: Define, the definition texts a
// style is loaded from and written as, copying styles, and loading the
// named styles of a style sheet.

#include <algorithm>
#include <array>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "docengine/core/text/AnsiText.h"
#include "docengine/core/values/ColorNames.h"
#include "docengine/core/text/NumberText.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/styles/RenderingManager.h"
#include "docengine/core/styles/StyleContext.h"
#include "docengine/core/text/TextUtils.h"
#include "docengine/core/values/VariantConversions.h"
#include "platform/text/FontCharsets.h"

namespace quib {
namespace {

// The model name that stands for a reset, and also the item every text from StyleDef begins with.
constexpr std::u16string_view DefaultModelName = u"0";

// The charsets a style may hold: the eight with names, and the other
// Windows charsets a font or a rich text may bring (the default charset
// among them), so that every charset a style holds is read back from its
// definition text.
constexpr std::array<TFontCharset, 19> KnownCharsets = {
    platform::ANSI_CHARSET,        platform::DEFAULT_CHARSET,     platform::SYMBOL_CHARSET,
    platform::MAC_CHARSET,         platform::SHIFTJIS_CHARSET,    platform::HANGEUL_CHARSET,
    platform::JOHAB_CHARSET,       platform::GB2312_CHARSET,      platform::CHINESEBIG5_CHARSET,
    platform::GREEK_CHARSET,       platform::TURKISH_CHARSET,     platform::VIETNAMESE_CHARSET,
    platform::HEBREW_CHARSET,      platform::ARABIC_CHARSET,      platform::BALTIC_CHARSET,
    platform::RUSSIAN_CHARSET,     platform::THAI_CHARSET,        platform::EASTEUROPE_CHARSET,
    platform::OEM_CHARSET,
};

std::u16string Utf16(std::string_view text) { return Utf8ToUnicode(text); }

// Without blanks and control characters at either end.
std::u16string_view Trimmed(std::u16string_view text) {
  // Everything up to U+0020 counts as blank; a no-break space, U+00A0, stays.
  const auto blank = [](char16_t c) { return c <= u' '; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// Kept definition texts are looked up by a view of the text, without a copy.
struct TTextHash {
  using is_transparent = void;
  // Stored strings and looked-up views go through this one overload, so equal texts hash alike, as
  // a lookup without a copy requires.
  std::size_t operator()(std::u16string_view aText) const { return std::hash<std::u16string_view>{}(aText); }
};
std::u16string Decimal(std::int64_t n) { return Utf16(std::to_string(n)); }

// The three digits of a numbered message.
std::uint16_t MessageCode(TQuibMessage message) {
  // Relies on the message text beginning with its three digits: "044" gives 4 * 10 + 4 = 44.
  const std::string_view text = QuibMessageText(message);
  return static_cast<std::uint16_t>((text[0] - '0') * 100 + (text[1] - '0') * 10 + (text[2] - '0'));
}

// Raised inside Define for a value that does not convert; Define reports
// it as "044" with the key.
[[noreturn]] void RaiseBadValue() { RaiseQuibError(TQuibMessage::InvalidStyleParameter); }

bool IsText(const TQuibVariant& value) { return VariantKind(value) == TValueKind::vkString; }

std::u16string Unquoted(std::u16string text) {
  // The length test keeps a lone quote as it is. One outer pair goes and quotes inside stay, so a
  // text of just two quotes becomes empty.
  if (text.size() >= 2 && text.front() == u'"' && text.back() == u'"') return text.substr(1, text.size() - 2);
  return text;
}

// The value a text form reads: texts lose one pair of enclosing quotes.
TQuibVariant UnquotedValue(const TQuibVariant& value) {
  // Other kinds pass unchanged, because the converters below still choose by the kind of the
  // value.
  return IsText(value) ? TQuibVariant::UString(Unquoted(VariantToStr(value))) : value;
}

// "1", "0", "True", "False" and the truth of numbers.
bool StyleBoolean(const TQuibVariant& value) {
  switch (VariantKind(value)) {
    case TValueKind::vkInteger:
    case TValueKind::vkBoolean:
      return VariantToInt(value) != 0;
    case TValueKind::vkFloat:
    case TValueKind::vkString: {
      // The words are tried first, then a whole number, then a fraction: "0.5" is no integer but
      // is true as a number other than 0. A float value takes the same way through its text, and a
      // text that is none of these raises.
      const std::u16string text = VariantToStr(value);
      if (SameText(text, u"True")) return true;
      if (SameText(text, u"False")) return false;
      std::int32_t n = 0;
      if (TryStringToInt(text, n)) return n != 0;
      double x = 0;
      if (TryStringToFloat(text, x)) return x != 0;
      RaiseBadValue();
    }
    default:
      RaiseBadValue();
  }
}

// Reads both forms CharsetDef writes, a name or a decimal number. A number counts only when it is
// in KnownCharsets.
TFontCharset StyleCharset(const TQuibVariant& value) {
  const std::u16string text = VariantToStr(value);
  for (const TFontCharset charset : KnownCharsets) {
    const std::string_view name = CharsetToName(charset);
    if (!name.empty() && SameText(text, Utf16(name))) return charset;
  }
  std::int32_t n = 0;
  if (TryStringToInt(text, n) && std::find(KnownCharsets.begin(), KnownCharsets.end(), n) != KnownCharsets.end()) {
    return static_cast<TFontCharset>(n);
  }
  RaiseBadValue();
}

std::int32_t StyleOrdinal(const TStyleParamInfo& info, const TQuibVariant& value) {
  // The upper bound is the larger of the numeric count and the number of names, so ordinals beyond
  // the last name are accepted where the table allows them.
  const int count = std::max(info.Ordinals, static_cast<int>(info.Names.size()));
  std::int32_t ordinal = 0;
  if (info.Ordinals > 0 && VariantKind(value) == TValueKind::vkInteger) {
    ordinal = VariantToInt(value);
  } else {
    const std::u16string text = Unquoted(VariantToStr(value));
    // With Ordinals at 0 the parameter takes names only, and even the integer 1 is looked up as
    // the name "1". Otherwise a text is tried as a number first and as a name after that.
    if (info.Ordinals == 0 || !TryStringToInt(text, ordinal)) {
      ordinal = IdentifierIndex(text, info.Names, false, RaiseOnUnknownIdentifier);
    }
  }
  // Numbers reach this point unchecked. With a count of 3 the ordinals 0 to 2 pass, and 3 or -1 is
  // refused.
  if (ordinal < 0 || ordinal >= count) RaiseBadValue();
  return ordinal;
}

std::u16string ColorDef(TColor color) {
  // A named colour is written without the first two characters of its name. The commas of the
  // other form need no quotes, as definition texts are split at semicolons.
  if (const auto name = ColorName(color)) return Utf16(name->substr(2));
  return Utf16(ColorToRGBString(color, ","));
}

std::u16string CharsetDef(TFontCharset charset) {
  const std::string_view name = CharsetToName(charset);
  return name.empty() ? Decimal(charset) : Utf16(name);
}

std::u16string EnumerationDef(const TStyleParamInfo& info, std::int32_t ordinal) {
  // An ordinal without a name is written as a number, which StyleOrdinal reads back where the
  // table allows numbers.
  if (ordinal >= 0 && static_cast<std::size_t>(ordinal) < info.Names.size()) {
    return Utf16(info.Names[static_cast<std::size_t>(ordinal)]);
  }
  return Decimal(ordinal);
}

// Keys as the UTF-16 texts definitions are read in, made once: every
// parameter of every style looks its key up here.
template <typename TKeys, typename TKeyOf>
std::vector<std::u16string> Utf16Keys(const TKeys& aKeys, TKeyOf aKeyOf) {
  std::vector<std::u16string> keys;
  keys.reserve(aKeys.size());
  for (const auto& entry : aKeys) keys.push_back(Utf16(aKeyOf(entry)));
  return keys;
}

// The keys stand in table order, so one index serves for StyleParamTable, for this list and for
// the TStyleParam value. FindStyleParam and StyleDef rely on that.
const std::vector<std::u16string>& StyleParamKeys() {
  static const std::vector<std::u16string> keys =
      Utf16Keys(StyleParamTable, [](const TStyleParamInfo& info) { return info.Key; });
  return keys;
}

bool IsExtraKey(std::u16string_view key) {
  static const std::vector<std::u16string> extraKeys =
      Utf16Keys(ExtraStyleKeys, [](std::string_view extra) { return extra; });
  return std::any_of(extraKeys.begin(), extraKeys.end(), [&](const std::u16string& extra) { return SameText(key, extra); });
}

// The first three letters decide and the number after them is not read: "Tab1=30" and "Tab7=30"
// both define a stop at 30. DefineKey asks this only after the parameter table, so a listed key
// wins.
bool IsTabKey(std::u16string_view key) { return key.size() >= 3 && SameText(key.substr(0, 3), u"TAB"); }

// Clears a flag when a scope ends, however it ends.
class TFlagScope {
 public:
  explicit TFlagScope(bool& flag) : FFlag(flag) { FFlag = true; }
  // Stores false, not the value found at the start, so a flag can serve one scope at a time.
  ~TFlagScope() { FFlag = false; }
  TFlagScope(const TFlagScope&) = delete;
  TFlagScope& operator=(const TFlagScope&) = delete;

 private:
  bool& FFlag;
};

}  // namespace

std::optional<TStyleParam> FindStyleParam(std::u16string_view key) {
  // Only a key of the same length can be the same text: the parameters by
  // the length of their keys, in table order, made once.
  constexpr std::size_t LongestKey = 24;
  static const std::array<std::vector<TStyleParam>, LongestKey + 1> byLength = [] {
    std::array<std::vector<TStyleParam>, LongestKey + 1> lengths;
    for (std::size_t i = 0; i < StyleParamKeys().size(); ++i) {
      // A table key longer than LongestKey makes at() throw on the first lookup, so the constant
      // must grow with the table.
      lengths.at(StyleParamKeys()[i].size()).push_back(static_cast<TStyleParam>(i));
    }
    return lengths;
  }();
  // Has to come before the array is indexed, since the key may be text from outside and of any
  // length.
  if (key.size() > LongestKey) return std::nullopt;
  for (const TStyleParam param : byLength[key.size()]) {
    if (SameText(key, StyleParamKeys()[ParamIndex(param)])) return param;
  }
  return std::nullopt;
}

// ---- Defaults and values -------------------------------------------------------

void TRenderingManager::Reset() {
  // Made once: every new style starts here, and the copies share the texts.
  static const std::array<TStyleValue, StyleParamCount> defaults = [] {
    std::array<TStyleValue, StyleParamCount> values;
    for (std::size_t i = 0; i < StyleParamTable.size(); ++i) {
      const TStyleParamInfo& info = StyleParamTable[i];
      TStyleValue& value = values[i];
      value.Number = info.DefaultNumber;
      value.Text = info.DefaultText;
      // The extended colour is derived from the default number, so that both forms of a colour
      // start out in agreement. Other kinds keep 0 there.
      value.ColorEx = info.Kind == TStyleParamKind::Color ? ColorToRGB(static_cast<TColor>(info.DefaultNumber)) : 0;
    }
    return values;
  }();
  // FName and FParams are left alone: a reset style keeps its name, and its parameter lines remain
  // for a later load.
  FValues = defaults;
  LinkParent(nullptr);
  FTabs.clear();
  FExtraParams.Clear();
  FAssigned.fill(false);
  FLoaded = false;
  FBulletIsLabel = false;
  Invalidate(seFontAndMetrics | sePen | seBrush);
}

// Everything but texts comes back as an integer, Booleans included, whereas ParamValue gives those
// as a Boolean.
TQuibVariant TRenderingManager::DefaultParamValue(TStyleParam aParam) {
  const TStyleParamInfo& info = StyleParamInfo(aParam);
  switch (info.Kind) {
    case TStyleParamKind::Model:
    case TStyleParamKind::StyleName:
    case TStyleParamKind::Text:
      return TQuibVariant::UString(std::u16string(info.DefaultText));
    default:
      return TQuibVariant::Integer(info.DefaultNumber);
  }
}

TQuibVariant TRenderingManager::ParamValue(TStyleParam aParam) const {
  const TStyleParamInfo& info = StyleParamInfo(aParam);
  switch (info.Kind) {
    case TStyleParamKind::Model:
      // A model is copied once and leaves no link behind, so there is nothing to report; the
      // parent is a lasting link and is given by name.
      return {};
    case TStyleParamKind::StyleName:
      return TQuibVariant::UString(FParent != nullptr ? FParent->FName : std::u16string());
    case TStyleParamKind::Text:
      return TQuibVariant::UString(Text(info.Storage));
    case TStyleParamKind::Boolean:
      return TQuibVariant::Boolean(Get<bool>(info.Storage));
    case TStyleParamKind::FourSides:
      return TQuibVariant::Integer(CommonSide(aParam));
    default:
      // Colours, charsets and enumerations come out as their plain numbers, inherited from the
      // parent where this style sets none.
      return TQuibVariant::Integer(EffectiveValue(info.Storage).Number);
  }
}

std::u16string TRenderingManager::ParamDef(TStyleParam aParam) const {
  const TStyleParamInfo& info = StyleParamInfo(aParam);
  const std::int32_t number = EffectiveValue(info.Storage).Number;
  switch (info.Kind) {
    case TStyleParamKind::Model:
      return {};
    case TStyleParamKind::StyleName:
      return FParent != nullptr ? FParent->FName : std::u16string();
    case TStyleParamKind::Text:
      return Text(info.Storage);
    case TStyleParamKind::Boolean:
      return number != 0 ? u"1" : u"0";
    case TStyleParamKind::Color:
      return ColorDef(static_cast<TColor>(number));
    case TStyleParamKind::Charset:
      return CharsetDef(static_cast<TFontCharset>(number));
    case TStyleParamKind::Enumeration:
      return EnumerationDef(info, number);
    case TStyleParamKind::FourSides:
      // The combined parameter has no value of its own; it is worked out from the four sides.
      return Decimal(CommonSide(aParam));
    case TStyleParamKind::Integer:
      break;
  }
  return Decimal(number);
}

// Lists each effective value that differs from the table's default, inherited ones included, and
// names neither parent nor model. A style that departs only in its font name gives
// "0;FontName=Symbol". Extra parameters are not part of the text.
std::u16string TRenderingManager::StyleDef() const {
  std::u16string def(DefaultModelName);
  for (const TStyleParamInfo& info : StyleParamTable) {
    switch (info.Kind) {
      case TStyleParamKind::Model:
      case TStyleParamKind::StyleName:
      case TStyleParamKind::FourSides:
        continue;
      case TStyleParamKind::Text:
        if (Text(info.Storage) == info.DefaultText) continue;
        break;
      default:
        // Compared with the table's default, not the parent's value: a style that sets a value
        // back to the default against its parent writes nothing, which is right because the text
        // starts from "0".
        if (EffectiveValue(info.Storage).Number == info.DefaultNumber) continue;
        break;
    }
    // The position follows from the address, which works only while info is a reference into the
    // table and not a copy.
    const auto param = static_cast<std::size_t>(&info - StyleParamTable.data());
    std::u16string value = ParamDef(static_cast<TStyleParam>(param));
    // Without the quotes a semicolon in the value would end the item when the text is read back.
    // Loading takes the pair off again.
    if (value.find(u';') != std::u16string::npos) value = u"\"" + value + u"\"";
    def.append(u";").append(StyleParamKeys()[param]).append(u"=").append(value);
  }
  // The stops in effect, the parent's when this style has none, so that
  // the text stands on its own.
  for (int i = 0; const std::int32_t stop = GetTabStop(i); ++i) {
    // The loop ends at the first stop of 0, and the written numbers start at 1: stops at 100 and
    // 250 become ";Tab1=100;Tab2=250".
    def.append(u";Tab").append(Decimal(i + 1)).append(u"=").append(Decimal(stop));
  }
  return def;
}

void TRenderingManager::MakeFullExtraParams(TParamLines& aFullExtraParams) const {
  // Ancestors write first, so that a nearer style's value for the same key takes the place of
  // theirs.
  if (FParent != nullptr) FParent->MakeFullExtraParams(aFullExtraParams);
  for (const std::u16string& line : FExtraParams.Lines()) {
    const auto [key, value] = SplitParamLine(line);
    aFullExtraParams.SetValue(key, value);
  }
}

// ---- Define ------------------------------------------------------------------

void TRenderingManager::Define(std::u16string_view aParameterName, const TQuibVariant& aValue) {
  DefineKey(FindStyleParam(aParameterName), aParameterName, aValue);
}

void TRenderingManager::DefineKey(std::optional<TStyleParam> aParam, std::u16string_view aParameterName,
                                  const TQuibVariant& aValue, const TConvertedValue* aConverted) {
  // The parameter table is asked first, then the tab keys and the extra keys; a key found nowhere
  // is an error like a bad value. A value that comes already converted goes straight into the
  // style.
  try {
    if (aParam && aConverted != nullptr) {
      StoreConverted(*aParam, *aConverted);
    } else if (aParam) {
      DefineParam(*aParam, aValue);
    } else if (IsTabKey(aParameterName)) {
      std::int32_t x = 0;
      if (!TryVariantToInt(aValue, x)) RaiseBadValue();
      DefineTab(x);
    } else if (SameText(aParameterName, u"AutoPageFeed")) {
      RaiseQuibError(TQuibMessage::CompatibilityIssue, "AutoPageFeed");
    } else if (IsExtraKey(aParameterName)) {
      // Kept as text without conversion, with any quotes it came in.
      FExtraParams.SetValue(aParameterName, VariantToStr(aValue));
    } else {
      RaiseBadValue();
    }
  } catch (const EQuibError& error) {
    // A style that would become its own ancestor is reported as such.
    if (error.ErrorNo() == MessageCode(TQuibMessage::CircularStyleReference)) throw;
    // Whatever else went wrong inside, an unknown style name included, reaches the caller as this
    // one message with the key.
    RaiseQuibError(TQuibMessage::InvalidStyleParameter, UnicodeToUtf8(aParameterName));
  } catch (const std::exception&) {
    RaiseQuibError(TQuibMessage::InvalidStyleParameter, UnicodeToUtf8(aParameterName));
  }
}

// What such a value means depends on the named styles at the time of loading, so it cannot be
// converted ahead and kept with a text.
bool TRenderingManager::NamesAStyle(TStyleParam aParam) {
  const TStyleParamKind kind = StyleParamInfo(aParam).Kind;
  return kind == TStyleParamKind::Model || kind == TStyleParamKind::StyleName;
}

void TRenderingManager::DefineParam(TStyleParam aParam, const TQuibVariant& aValue) {
  const TStyleParamInfo& info = StyleParamInfo(aParam);
  TNamedStyles& namedStyles = FContext.NamedStyles();
  switch (info.Kind) {
    case TStyleParamKind::Model: {
      const std::u16string name = VariantToStr(UnquotedValue(aValue));
      TRenderingManager* model = namedStyles.FindStyle(name, TFindStyleMode::fsRaise);
      if (model == nullptr) RaiseQuibError(TQuibMessage::StyleNotFound);
      // Copies the whole model, so anything this style held before is replaced. LoadRead therefore
      // deals with the model ahead of the other items.
      LoadFromRenderingManager(*model);
      return;
    }
    case TStyleParamKind::StyleName: {
      TRenderingManager* parent = namedStyles.FindStyle(VariantToStr(UnquotedValue(aValue)), TFindStyleMode::fsRaise);
      // Checked before anything changes, so a refused parent leaves the style as it was.
      CheckNotAncestor(parent);
      // Everything defined before now comes from the parent until set again.
      FAssigned.fill(false);
      SetParentStyle(parent);
      return;
    }
    default:
      StoreConverted(aParam, ConvertParam(aParam, aValue));
      return;
  }
}

// Depends on the parameter and the value alone and touches no style, which is why the result can
// be kept and shared by many styles. It fills the one member its kind uses: Text, Number or Sides.
TRenderingManager::TConvertedValue TRenderingManager::ConvertParam(TStyleParam aParam, const TQuibVariant& aValue) {
  const TStyleParamInfo& info = StyleParamInfo(aParam);
  const TQuibVariant value = UnquotedValue(aValue);
  TConvertedValue converted;
  switch (info.Kind) {
    case TStyleParamKind::Model:
    case TStyleParamKind::StyleName:
      // Named styles are looked up where the value is defined.
      RaiseBadValue();
    case TStyleParamKind::Text:
      converted.Text = VariantToStr(value);
      break;
    case TStyleParamKind::Integer:
      if (!TryVariantToInt(value, converted.Number)) RaiseBadValue();
      break;
    case TStyleParamKind::Boolean:
      converted.Number = StyleBoolean(value) ? 1 : 0;
      break;
    case TStyleParamKind::Color:
      converted.Number = static_cast<std::int32_t>(VariantToColor(value));
      break;
    case TStyleParamKind::Charset:
      converted.Number = StyleCharset(value);
      break;
    case TStyleParamKind::Enumeration:
      converted.Number = StyleOrdinal(info, value);
      break;
    case TStyleParamKind::FourSides:
      converted.Sides = SidesValue(value);
      break;
  }
  return converted;
}

void TRenderingManager::StoreConverted(TStyleParam aParam, const TConvertedValue& aValue) {
  const TStyleParamInfo& info = StyleParamInfo(aParam);
  switch (info.Kind) {
    case TStyleParamKind::Model:
    case TStyleParamKind::StyleName:
      // RaiseBadValue does not return, so control cannot run on into the text case.
      RaiseBadValue();
    case TStyleParamKind::Text:
      StoreText(info.Storage, aValue.Text);
      return;
    case TStyleParamKind::Integer:
      // Font size, brush colour and brush style go through their setters, so a value from a text
      // takes the same path as one a program sets.
      if (info.Storage == TStyleParam::stFontSize) {
        SetFontSize(aValue.Number);
      } else {
        StoreNumber(info.Storage, aValue.Number);
      }
      return;
    case TStyleParamKind::Boolean:
    case TStyleParamKind::Charset:
      StoreNumber(info.Storage, aValue.Number);
      return;
    case TStyleParamKind::Color:
      if (info.Storage == TStyleParam::stBrushColor) {
        SetBrushColor(static_cast<TColor>(aValue.Number));
      } else {
        StoreColor(info.Storage, static_cast<TColor>(aValue.Number));
      }
      return;
    case TStyleParamKind::Enumeration:
      if (info.Storage == TStyleParam::stBrushStyle) {
        SetBrushStyle(static_cast<TBrushStyle>(aValue.Number));
      } else {
        StoreNumber(info.Storage, aValue.Number);
      }
      return;
    case TStyleParamKind::FourSides:
      StoreSides(aParam, aValue.Sides);
      return;
  }
}

// One number serves for all four sides, and four are taken in order. An item that is no number
// counts as 0, so "10,x,10,20" gives 10, 0, 10, 20, while a list of two or three items is refused.
std::array<std::int32_t, 4> TRenderingManager::SidesValue(const TQuibVariant& aValue) {
  const TValueKind kind = VariantKind(aValue);
  if (kind == TValueKind::vkInteger) {
    const std::int32_t n = VariantToInt(aValue);
    return {n, n, n, n};
  }
  if (kind != TValueKind::vkString) RaiseBadValue();
  const std::vector<std::u16string> items = SplitQuoted(VariantToStr(aValue), u',');
  std::array<std::int32_t, 4> sides{};
  if (items.size() == 1) {
    sides.fill(StrToIntDefault(items[0], 0));
  } else if (items.size() == 4) {
    for (std::size_t i = 0; i < 4; ++i) sides[i] = StrToIntDefault(items[i], 0);
  } else {
    RaiseBadValue();
  }
  return sides;
}

// ---- Loading -------------------------------------------------------------------

// Parameter lines read into what loading applies: each line's key and
// value as "=" splits them, the parameter the key names, the value as that
// parameter stores it where it converts without naming a style, and the
// first line of each key that decides the order.
struct TRenderingManager::TReadDefinition {
  // The values index both OrderKeys and FirstItem, so the three must keep the same order.
  enum TOrderKey { okModel, okParent, okBaseStyle };
  struct TItem {
    std::u16string Key;
    std::u16string Value;
    std::optional<TStyleParam> Param;
    // Empty where the value names a style or does not convert: defining it
    // then looks the style up, or reports the value, as Define does.
    std::optional<TConvertedValue> Converted;
  };

  explicit TReadDefinition(std::shared_ptr<const TParamLines::TLines> aLines) : Lines(std::move(aLines)) {
    static constexpr std::array<std::u16string_view, 3> OrderKeys{u"Model", u"Parent", u"BaseStyle"};
    const TParamLines::TLines& lines = *Lines;
    Items.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
      auto [key, value] = SplitParamLine(lines[i]);
      const std::optional<TStyleParam> param = FindStyleParam(key);
      std::optional<TConvertedValue> converted;
      // A value that fails to convert does not stop the reading; the item stays without Converted
      // and is tried again in its turn, after the items before it have been applied.
      if (param && !NamesAStyle(*param)) {
        try {
          converted = ConvertParam(*param, TQuibVariant::UString(value));
        } catch (const std::exception&) {
          // Reported when the item is defined.
        }
      }
      // One item is added for every line, so an index into Lines is also the index into Items;
      // LoadRead uses it for both.
      Items.push_back({std::move(key), std::move(value), param, std::move(converted)});
      // A line without "=" is a name alone, so a style called "Parent" standing by itself is not
      // taken for the parent key.
      if (lines[i].find(u'=') == std::u16string::npos) continue;
      const std::u16string_view orderKey = ParamKey(lines[i]);
      for (std::size_t k = 0; k < OrderKeys.size(); ++k) {
        // Later lines with the same key do not move the position; -1 means that none was found.
        if (FirstItem[k] < 0 && SameText(orderKey, OrderKeys[k])) FirstItem[k] = static_cast<int>(i);
      }
    }
  }

  std::shared_ptr<const TParamLines::TLines> Lines;
  std::vector<TItem> Items;
  std::array<int, 3> FirstItem{-1, -1, -1};
};

// A definition text read once and kept: the objects of a table read the
// same few texts for every cell of every row. Reading depends on the text
// alone. Long texts are not kept, and the kept ones are let go when there
// are many.
std::shared_ptr<const TRenderingManager::TReadDefinition> TRenderingManager::ReadDefinitionText(
    std::u16string_view aText) {
  constexpr std::size_t KeptTexts = 64;
  constexpr std::size_t LongestKept = 1024;
  // Each thread keeps its own texts, so no lock is needed.
  thread_local std::unordered_map<std::u16string, std::shared_ptr<const TReadDefinition>, TTextHash, std::equal_to<>>
      kept;
  if (const auto found = kept.find(aText); found != kept.end()) return found->second;
  auto read = std::make_shared<const TReadDefinition>(
      std::make_shared<const TParamLines::TLines>(SplitQuoted(aText, u';')));
  if (aText.size() <= LongestKept) {
    // The 65th text drops the 64 before it in one go. A definition still being loaded survives
    // this, because its caller holds a shared pointer to it.
    if (kept.size() >= KeptTexts) kept.clear();
    kept.emplace(aText, read);
  }
  return read;
}

void TRenderingManager::LoadFromStyleDef(std::u16string_view aStyleDef, const TRenderingManager* aDefaultModel) {
  const std::u16string_view def = Trimmed(aStyleDef);
  // The bare "0" is settled here without a lookup. A text with "=" is a list of items, another
  // text is the name of a style to copy, and an empty one copies the default model if there is
  // one.
  if (def == DefaultModelName) {
    Reset();
  } else if (def.find(u'=') != std::u16string_view::npos) {
    // Held while it loads: loading a named model may read other texts.
    const std::shared_ptr<const TReadDefinition> read = ReadDefinitionText(def);
    // The lines are shared with the kept definition, not copied, and stay in FParams so that they
    // can be loaded again.
    FParams.Assign(read->Lines);
    LoadRead(*read, aDefaultModel);
  } else if (!def.empty()) {
    TRenderingManager* model = FContext.NamedStyles().FindStyle(def, TFindStyleMode::fsRaise);
    // A name alone copies the style it finds and leaves FParams as it was.
    if (model != nullptr) LoadFromRenderingManager(*model);
  } else if (aDefaultModel != nullptr) {
    LoadFromRenderingManager(*aDefaultModel);
  }
}

void TRenderingManager::LoadFromParams(const TRenderingManager* aDefaultModel) {
  // Read afresh from the current lines, past the kept texts, as the lines may have been changed
  // one by one.
  LoadRead(TReadDefinition(FParams.Shared()), aDefaultModel);
}

void TRenderingManager::LoadRead(const TReadDefinition& aRead, const TRenderingManager* aDefaultModel) {
  using enum TReadDefinition::TOrderKey;
  // Marks this style as half built for as long as the load runs, also when it ends in an error;
  // the test on the model below looks at the same mark.
  const TFlagScope loading(FLoading);
  const std::vector<std::u16string>& items = *aRead.Lines;

  // The model: a Model item, or a first item that is a name alone.
  int modelItem = -1;
  std::u16string modelName;
  if (!items.empty()) {
    // Both "Title;FontSize=12" and "FontSize=12;Model=Title" take Title as the model, from item 0
    // in the first and item 1 in the second.
    if (items[0].find(u'=') != std::u16string::npos) {
      modelItem = aRead.FirstItem[okModel];
      if (modelItem >= 0) modelName = aRead.Items[static_cast<std::size_t>(modelItem)].Value;
    } else {
      modelItem = 0;
      modelName = items[0];
    }
  }
  // The default model counts only when the text names none.
  const TRenderingManager* model = aDefaultModel;
  if (modelItem >= 0) {
    // "0" becomes nullptr and so a plain reset below, without going through the named styles.
    model = modelName == DefaultModelName ? nullptr
                                          : FContext.NamedStyles().FindStyle(modelName, TFindStyleMode::fsRaise);
  }
  if (model == nullptr) {
    // When the model is this style itself, neither branch runs and the present values stay as the
    // base for the items.
    Reset();
  } else if (model != this) {
    // Such a model is being loaded further up the call chain and its values are incomplete, so
    // copying them is refused.
    if (model->FLoading) RaiseQuibError(TQuibMessage::CircularStyleReference, UnicodeToUtf8(model->FName));
    LoadFromRenderingManager(*model);
  }

  // Without a model item the parent comes first: it clears what was
  // assigned, and the other items then apply over it.
  int parentItem = -1;
  if (modelItem < 0) {
    // Parent wins over BaseStyle wherever the two stand. For "FontName=Symbol;Parent=Title" the
    // parent is applied first and the font name over it; in text order the parent would undo the
    // font name. With a model item, a parent line keeps its place.
    parentItem = aRead.FirstItem[okParent] >= 0 ? aRead.FirstItem[okParent] : aRead.FirstItem[okBaseStyle];
  }
  const auto apply = [this](const TReadDefinition::TItem& item) {
    if (item.Converted) {
      // The empty value is never read here, because DefineKey takes the converted one first.
      DefineKey(item.Param, item.Key, TQuibVariant(), &*item.Converted);
    } else {
      DefineKey(item.Param, item.Key, TQuibVariant::UString(item.Value));
    }
  };
  if (parentItem >= 0) apply(aRead.Items[static_cast<std::size_t>(parentItem)]);
  for (std::size_t i = 0; i < items.size(); ++i) {
    // Both have had their effect already; applying either again would undo the items before it.
    if (static_cast<int>(i) == modelItem || static_cast<int>(i) == parentItem) continue;
    apply(aRead.Items[i]);
  }
}

void TRenderingManager::LoadFromRenderingManager(const TRenderingManager& aRenderingManager) {
  if (&aRenderingManager == this) return;
  // Runs before the first assignment, so a circular parent leaves this style unchanged.
  CheckNotAncestor(aRenderingManager.FParent);
  FValues = aRenderingManager.FValues;
  FAssigned = aRenderingManager.FAssigned;
  // The copy gets the same parent as its source and does not become a child of it; its name and
  // its parameter lines stay its own.
  LinkParent(aRenderingManager.FParent);
  FTabs = aRenderingManager.FTabs;
  FExtraParams = aRenderingManager.FExtraParams;
  FBulletIsLabel = aRenderingManager.FBulletIsLabel;
  // Has to come before the metrics are copied, since it marks them as out of date and would undo
  // the copy.
  Invalidate(seFontAndMetrics | sePen | seBrush);
  // The metrics describe the same effective font.
  FFontAscent100 = aRenderingManager.FFontAscent100;
  FFontDescent100 = aRenderingManager.FFontDescent100;
  FFontMetricsValid = aRenderingManager.FFontMetricsValid;
}

// Gives false, with the style still unloaded, while the style it builds on is not loaded itself,
// so the call can be repeated once that one is ready. Errors of the load are passed on.
bool TRenderingManager::TryLoad() {
  if (FLoaded) return true;
  // Only the first of these three that has a value is waited for, with Parent ahead of Model and
  // BaseStyle.
  std::u16string base = FParams.Value(u"Parent");
  if (base.empty()) base = FParams.Value(u"Model");
  if (base.empty()) base = FParams.Value(u"BaseStyle");
  if (base.empty()) {
    // The base is written into the lines as well, so that they name their starting point in any
    // later load.
    FParams.SetValue(u"Model", DefaultModelName);
    base = DefaultModelName;
  }
  if (base != DefaultModelName) {
    const TRenderingManager* style = FContext.NamedStyles().FindStyle(base, TFindStyleMode::fsRaise);
    if (style == nullptr || !style->FLoaded) return false;
  }
  // No default model is given, so lines without a model start from a reset and not from what the
  // style held before.
  LoadFromParams(nullptr);
  // Set after loading, because the reset inside it clears the flag, and so that a load that raises
  // leaves the style unloaded.
  FLoaded = true;
  return true;
}

}  // namespace quib
