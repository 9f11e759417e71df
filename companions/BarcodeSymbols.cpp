// The barcode types' value rules and their encoding through zint's vector
// output, with the variants zint lacks encoded here.

#include "companions/BarcodeSymbols.h"

#include <zint.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>
#include <optional>

#include "companions/QuibCompanionApi.h"

namespace quib::companions {
namespace {

// How a type reads its value.
enum class TRule : std::uint8_t {
  EanUpc,        // digits, an optional check digit, an optional add-on
  Gs1,           // application identifiers in brackets or parentheses
  Code39,        // zint's Code 39 or extended Code 39, optional mod-43 check
  Code39Ext,
  Code93,        // the 47 characters of the basic set
  Code93Ext,     // all of ASCII
  Code128,
  Code128C,      // pairs of digits only
  Code128B,
  Itf6,          // five digits and a mod-10 check digit, interleaved
  Itf14,
  Fim,
  TelepenNumeric,
  TelepenAscii,
  TelepenTail,   // ASCII, its trailing digits in numeric mode
  PostNet,
  Codabar,
  Isbn,
  Msi,
  Code11,
  RoyalMail,
  FourState,
  TwoOfFive,
  Interleaved,
};

struct TTypeRow {
  TRule Rule;
  // EAN and UPC: the digits before the check digit (UPC-E: 6, or 7 with
  // its number system), the add-on's digits, and whether the symbol has
  // margin indicators; PostNet: the digits; FIM: the pattern letter.
  int Digits = 0;
  int AddOn = 0;
  bool MarginIndicators = false;
  char Letter = 0;
};

// One row per type, by the engine's ordinal.
constexpr std::array<TTypeRow, BarcodeTypeCount> TypeRows{{
    {TRule::EanUpc, 7, 0, true},     // bcEAN8
    {TRule::EanUpc, 7, 2, true},     // bcEAN8_2
    {TRule::EanUpc, 7, 5, true},     // bcEAN8_5
    {TRule::EanUpc, 12, 0, true},    // bcEAN13
    {TRule::EanUpc, 12, 2, true},    // bcEAN13_2
    {TRule::EanUpc, 12, 5, true},    // bcEAN13_5
    {TRule::Gs1},                    // bcEAN128
    {TRule::EanUpc, 11, 0},          // bcUPC_A
    {TRule::EanUpc, 11, 2},          // bcUPC_A_2
    {TRule::EanUpc, 11, 5},          // bcUPC_A_5
    {TRule::EanUpc, 6, 0},           // bcUPC_E
    {TRule::EanUpc, 6, 2},           // bcUPC_E_2
    {TRule::EanUpc, 6, 5},           // bcUPC_E_5
    {TRule::Code11},                 // bcCode11
    {TRule::Code39},                 // bcCode39
    {TRule::Code39Ext},              // bcCode39Ext
    {TRule::Code93},                 // bcCode93
    {TRule::Code93Ext},              // bcCode93Ext
    {TRule::Code128},                // bcCode128
    {TRule::Code128C},               // bcCode128C
    {TRule::Code128B},               // bcCode_B
    {TRule::Itf6},                   // bcITF6
    {TRule::Itf14},                  // bcITF14
    {TRule::Fim, 0, 0, false, 'A'},  // bcFIM_A
    {TRule::Fim, 0, 0, false, 'B'},  // bcFIM_B
    {TRule::Fim, 0, 0, false, 'C'},  // bcFIM_C
    {TRule::TelepenNumeric},         // bcTelepen_Numeric
    {TRule::TelepenAscii},           // bcTelepen_ASCII
    {TRule::TelepenTail},            // bcTelepen_BNE
    {TRule::PostNet, 5},             // bcPostNet_A
    {TRule::PostNet, 9},             // bcPostNet_C
    {TRule::PostNet, 11},            // bcPostNet_C1
    {TRule::Codabar},                // bcCodabar
    {TRule::Isbn},                   // bcISBN
    {TRule::Msi},                    // bcMSI
    {TRule::RoyalMail},              // bcRM4SCC
    {TRule::FourState},              // bc4State
    {TRule::TwoOfFive},              // bc2Of5
    {TRule::Interleaved},            // bcInterleaved2Of5
    {TRule::Code39},                 // bc3Of9
}};

// Module widths from very thin to very thick bars, in hundredths of a
// millimetre; normal is the nominal 0.33 mm of retail symbols.
constexpr std::array<std::int32_t, BarThicknessCount> ModuleWidths{19, 25, 33, 42, 50};

// Telepen switches from ASCII to numeric mode with DLE; a pair of digits
// in numeric mode is the character of the pair's value plus 27.
constexpr char TelepenDle = 0x10;
constexpr int TelepenPairOffset = 27;

// What zint is asked to encode, or why nothing is.
struct TZintInput {
  std::int32_t Result = QUIB_BARCODE_OK;
  int Symbology = 0;
  std::string Data;
  int Option2 = 0;
  int InputMode = DATA_MODE;
  // The human-readable text in place of zint's own single text.
  std::optional<std::string> Text;
};

TZintInput Refused(std::int32_t aResult) {
  TZintInput input;
  input.Result = aResult;
  return input;
}

TZintInput Zint(int aSymbology, std::string aData, int aOption2 = 0) {
  TZintInput input;
  input.Symbology = aSymbology;
  input.Data = std::move(aData);
  input.Option2 = aOption2;
  return input;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool AllDigits(std::string_view s) { return std::all_of(s.begin(), s.end(), IsDigit); }

std::string Upper(std::string_view s) {
  std::string upper(s);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

// The mod-10 check digit of retail and interleaved symbols: weights 3 and 1
// from the rightmost digit.
char Mod10CheckDigit(std::string_view aDigits) {
  int sum = 0;
  int weight = 3;
  for (auto it = aDigits.rbegin(); it != aDigits.rend(); ++it) {
    sum += (*it - '0') * weight;
    weight = 4 - weight;
  }
  return static_cast<char>('0' + (10 - sum % 10) % 10);
}

// The ISBN-10 check character: weights 10 down to 2, modulo 11, "X" for 10.
char Isbn10CheckDigit(std::string_view aNineDigits) {
  int sum = 0;
  for (std::size_t i = 0; i < aNineDigits.size(); ++i) sum += (aNineDigits[i] - '0') * static_cast<int>(10 - i);
  const int check = (11 - sum % 11) % 11;
  return check == 10 ? 'X' : static_cast<char>('0' + check);
}

TZintInput EanUpcInput(std::string_view aValue, const TTypeRow& aRow, int aType, const TBarcodeParams& aParams) {
  std::string_view main = aValue;
  std::string_view addOn;
  const std::size_t separator = aValue.find_first_of("+ ");
  if (separator != std::string_view::npos) {
    if (aRow.AddOn == 0) return Refused(QUIB_BARCODE_BAD_CHARACTER);
    main = aValue.substr(0, separator);
    addOn = aValue.substr(separator + 1);
  }
  if (!AllDigits(main) || !AllDigits(addOn)) return Refused(QUIB_BARCODE_BAD_CHARACTER);
  if (aRow.AddOn != 0 && separator == std::string_view::npos) {
    if (main.size() <= static_cast<std::size_t>(aRow.AddOn)) return Refused(QUIB_BARCODE_BAD_LENGTH);
    addOn = main.substr(main.size() - aRow.AddOn);
    main.remove_suffix(aRow.AddOn);
  }
  if (addOn.size() != static_cast<std::size_t>(aRow.AddOn)) return Refused(QUIB_BARCODE_BAD_LENGTH);
  // UPC-E takes its number system as a seventh digit when it is given, so
  // that seven digits are that with automatic checking and six digits and
  // the check digit without.
  const bool upcE = aType >= 10 && aType <= 12;
  const std::size_t digits = static_cast<std::size_t>(aRow.Digits);
  bool hasCheck = main.size() == digits + 1;
  bool fits = main.size() == digits + 1 || (aParams.AutoCheck && main.size() == digits);
  if (upcE) {
    hasCheck = !aParams.AutoCheck || main.size() == digits + 2;
    fits = main.size() == digits + 1 || main.size() == digits + 2 || (aParams.AutoCheck && main.size() == digits);
  }
  if (!fits) return Refused(QUIB_BARCODE_BAD_LENGTH);
  int symbology = 0;
  if (aType <= 5) {
    symbology = hasCheck ? BARCODE_EANX_CHK : BARCODE_EANX;
  } else if (aType <= 9) {
    symbology = hasCheck ? BARCODE_UPCA_CHK : BARCODE_UPCA;
  } else {
    symbology = hasCheck ? BARCODE_UPCE_CHK : BARCODE_UPCE;
  }
  std::string data(main);
  if (!addOn.empty()) data += "+" + std::string(addOn);
  return Zint(symbology, std::move(data));
}

// Telepen in ASCII mode whose trailing pairs of digits go in numeric mode.
TZintInput TelepenTailInput(std::string_view aValue) {
  std::size_t digits = 0;
  while (digits < aValue.size() && IsDigit(aValue[aValue.size() - 1 - digits])) ++digits;
  digits -= digits % 2;
  const std::string_view head = aValue.substr(0, aValue.size() - digits);
  const std::string_view tail = aValue.substr(aValue.size() - digits);
  std::string data(head);
  if (!tail.empty()) {
    data += TelepenDle;
    for (std::size_t i = 0; i < tail.size(); i += 2) {
      data += static_cast<char>(TelepenPairOffset + (tail[i] - '0') * 10 + (tail[i + 1] - '0'));
    }
  }
  TZintInput input = Zint(BARCODE_TELEPEN, std::move(data));
  input.Text = std::string(aValue);
  return input;
}

TZintInput IsbnInput(std::string_view aValue, bool AutoCheck) {
  std::string digits;
  for (const char c : aValue) {
    if (c == '-' || c == ' ') continue;
    if (!IsDigit(c) && !(c == 'X' || c == 'x')) return Refused(QUIB_BARCODE_BAD_CHARACTER);
    digits += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  if (AutoCheck && digits.size() == 9 && AllDigits(digits)) digits += Isbn10CheckDigit(digits);
  if (AutoCheck && digits.size() == 12 && AllDigits(digits)) digits += Mod10CheckDigit(digits);
  if (digits.size() != 10 && digits.size() != 13) return Refused(QUIB_BARCODE_BAD_LENGTH);
  return Zint(BARCODE_ISBNX, digits);
}

// The rules of the type applied to the value.
TZintInput InputFor(std::string_view aValue, const TBarcodeParams& aParams) {
  const TTypeRow& row = TypeRows[static_cast<std::size_t>(aParams.Type)];
  if (aValue.empty() && row.Rule != TRule::Fim) return Refused(QUIB_BARCODE_BAD_LENGTH);
  const bool autoCheck = aParams.AutoCheck;
  const bool showCheck = aParams.ShowCheckDigit;
  switch (row.Rule) {
    case TRule::EanUpc:
      return EanUpcInput(aValue, row, aParams.Type, aParams);
    case TRule::Gs1: {
      TZintInput input = Zint(BARCODE_GS1_128, std::string(aValue));
      input.InputMode = aValue.front() == '(' ? GS1_MODE | GS1PARENS_MODE : GS1_MODE;
      return input;
    }
    case TRule::Code39: {
      TZintInput input = Zint(BARCODE_CODE39, std::string(aValue), autoCheck ? 1 : 0);
      if (autoCheck && !showCheck) input.Text = "*" + Upper(aValue) + "*";
      return input;
    }
    case TRule::Code39Ext: {
      TZintInput input = Zint(BARCODE_EXCODE39, std::string(aValue), autoCheck ? 1 : 0);
      if (autoCheck && !showCheck) input.Text = std::string(aValue);
      return input;
    }
    case TRule::Code93:
      if (aValue.find_first_not_of("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%") != std::string_view::npos) {
        return Refused(QUIB_BARCODE_BAD_CHARACTER);
      }
      [[fallthrough]];
    case TRule::Code93Ext:
      // Code 93 always carries its two check characters; they are shown or not.
      return Zint(BARCODE_CODE93, std::string(aValue), showCheck ? 1 : 0);
    case TRule::Code128:
      return Zint(BARCODE_CODE128, std::string(aValue));
    case TRule::Code128C:
      // Set C holds pairs of digits; zint chooses it for them throughout.
      if (!AllDigits(aValue)) return Refused(QUIB_BARCODE_BAD_CHARACTER);
      if (aValue.size() % 2 != 0) return Refused(QUIB_BARCODE_BAD_LENGTH);
      return Zint(BARCODE_CODE128, std::string(aValue));
    case TRule::Code128B:
      return Zint(BARCODE_CODE128B, std::string(aValue));
    case TRule::Itf6: {
      if (!AllDigits(aValue)) return Refused(QUIB_BARCODE_BAD_CHARACTER);
      std::string digits(aValue);
      if (autoCheck && digits.size() == 5) digits += Mod10CheckDigit(digits);
      if (digits.size() != 6) return Refused(QUIB_BARCODE_BAD_LENGTH);
      if (digits[5] != Mod10CheckDigit(std::string_view(digits).substr(0, 5))) {
        return Refused(QUIB_BARCODE_BAD_CHARACTER);
      }
      TZintInput input = Zint(BARCODE_C25INTER, digits);
      input.Text = showCheck ? digits : digits.substr(0, 5);
      return input;
    }
    case TRule::Itf14: {
      if (!AllDigits(aValue)) return Refused(QUIB_BARCODE_BAD_CHARACTER);
      std::string digits(aValue);
      if (digits.size() > 14 || (!autoCheck && digits.size() != 14)) return Refused(QUIB_BARCODE_BAD_LENGTH);
      if (digits.size() < 13) digits.insert(0, 13 - digits.size(), '0');
      if (digits.size() == 14) {
        if (digits[13] != Mod10CheckDigit(std::string_view(digits).substr(0, 13))) {
          return Refused(QUIB_BARCODE_BAD_CHARACTER);
        }
        digits.pop_back();
      }
      TZintInput input = Zint(BARCODE_ITF14, digits);
      input.Text = showCheck ? digits + Mod10CheckDigit(digits) : digits;
      return input;
    }
    case TRule::Fim:
      return Zint(BARCODE_FIM, std::string(1, row.Letter));
    case TRule::TelepenNumeric:
      return Zint(BARCODE_TELEPEN_NUM, std::string(aValue));
    case TRule::TelepenAscii:
      return Zint(BARCODE_TELEPEN, std::string(aValue));
    case TRule::TelepenTail:
      return TelepenTailInput(aValue);
    case TRule::PostNet:
      if (!AllDigits(aValue)) return Refused(QUIB_BARCODE_BAD_CHARACTER);
      if (aValue.size() != static_cast<std::size_t>(row.Digits)) return Refused(QUIB_BARCODE_BAD_LENGTH);
      return Zint(BARCODE_POSTNET, std::string(aValue));
    case TRule::Codabar: {
      // Without start and stop characters of its own the value takes A and B.
      const bool framed = std::string_view("ABCDabcd").find(aValue.front()) != std::string_view::npos;
      const std::string data = framed ? Upper(aValue) : "A" + std::string(aValue) + "B";
      return Zint(BARCODE_CODABAR, data, autoCheck ? (showCheck ? 2 : 1) : 0);
    }
    case TRule::Isbn:
      return IsbnInput(aValue, autoCheck);
    case TRule::Msi:
      return Zint(BARCODE_MSI_PLESSEY, std::string(aValue), autoCheck ? (showCheck ? 1 : 11) : 0);
    case TRule::Code11: {
      // One check digit for up to ten characters, two beyond.
      TZintInput input = Zint(BARCODE_CODE11, std::string(aValue), !autoCheck ? 2 : aValue.size() <= 10 ? 1 : 0);
      if (autoCheck && !showCheck) input.Text = std::string(aValue);
      return input;
    }
    case TRule::RoyalMail:
      return Zint(BARCODE_RM4SCC, Upper(aValue));
    case TRule::FourState:
      return Zint(BARCODE_USPS_IMAIL, std::string(aValue));
    case TRule::TwoOfFive:
      return Zint(BARCODE_C25IND, std::string(aValue), autoCheck ? (showCheck ? 1 : 2) : 0);
    case TRule::Interleaved:
      return Zint(BARCODE_C25INTER, std::string(aValue), autoCheck ? (showCheck ? 1 : 2) : 0);
  }
  return Refused(QUIB_BARCODE_FAILED);
}

std::int32_t ResultOfZint(int aError) {
  if (aError < ZINT_ERROR) return QUIB_BARCODE_OK;  // warnings draw the symbol
  switch (aError) {
    case ZINT_ERROR_TOO_LONG:
      return QUIB_BARCODE_BAD_LENGTH;
    case ZINT_ERROR_INVALID_DATA:
    case ZINT_ERROR_INVALID_CHECK:
      return QUIB_BARCODE_BAD_CHARACTER;
    default:
      return QUIB_BARCODE_FAILED;
  }
}

TBarTextAlign AlignOf(int aZintAlign) {
  switch (aZintAlign) {
    case 1: return TBarTextAlign::Left;
    case 2: return TBarTextAlign::Right;
    default: return TBarTextAlign::Centre;
  }
}

// The ">" after a retail symbol and, for EAN-8, the "<" before it, in the
// quiet zones, on the baseline of the digits.
void AddMarginIndicators(TBarcodeSymbol& aSymbol, bool Leading) {
  if (aSymbol.Bars.empty() || aSymbol.Texts.empty()) return;
  double left = aSymbol.Width;
  double right = 0;
  for (const TBarRect& bar : aSymbol.Bars) {
    left = std::min(left, bar.X);
    right = std::max(right, bar.X + bar.Width);
  }
  // Copied: the texts grow below.
  const double baseline = aSymbol.Texts.back().Y;
  const double size = aSymbol.Texts.back().Size;
  aSymbol.Texts.push_back({(right + aSymbol.Width) / 2, baseline, size, TBarTextAlign::Centre, ">"});
  if (Leading) aSymbol.Texts.push_back({left / 2, baseline, size, TBarTextAlign::Centre, "<"});
}

struct TZintSymbolDeleter {
  void operator()(zint_symbol* aSymbol) const { ZBarcode_Delete(aSymbol); }
};

}  // namespace

std::int32_t ModuleWidth(std::int32_t aThickness) {
  return ModuleWidths[static_cast<std::size_t>(std::clamp(aThickness, 0, BarThicknessCount - 1))];
}

std::int32_t EncodeBarcode(std::string_view aValue, const TBarcodeParams& aParams, TBarcodeSymbol& aSymbol) {
  aSymbol = {};
  if (aParams.Type < 0 || aParams.Type >= BarcodeTypeCount) return QUIB_BARCODE_FAILED;
  const TZintInput input = InputFor(aValue, aParams);
  if (input.Result != QUIB_BARCODE_OK) return input.Result;
  const std::unique_ptr<zint_symbol, TZintSymbolDeleter> symbol(ZBarcode_Create());
  if (symbol == nullptr) return QUIB_BARCODE_FAILED;
  symbol->symbology = input.Symbology;
  symbol->option_2 = input.Option2;
  symbol->input_mode = input.InputMode;
  symbol->show_hrt = aParams.ShowText ? 1 : 0;
  // Half of zint's vector scale makes one unit one module.
  symbol->scale = 0.5F;
  const int error = ZBarcode_Encode_and_Buffer_Vector(
      symbol.get(), reinterpret_cast<const unsigned char*>(input.Data.data()), static_cast<int>(input.Data.size()), 0);
  const std::int32_t result = ResultOfZint(error);
  if (result != QUIB_BARCODE_OK) return result;
  if (symbol->vector == nullptr || symbol->vector->width <= 0 || symbol->vector->height <= 0) {
    return QUIB_BARCODE_FAILED;
  }
  aSymbol.Width = symbol->vector->width;
  aSymbol.Height = symbol->vector->height;
  for (const zint_vector_rect* r = symbol->vector->rectangles; r != nullptr; r = r->next) {
    aSymbol.Bars.push_back({r->x, r->y, r->width, r->height});
  }
  for (const zint_vector_string* s = symbol->vector->strings; s != nullptr; s = s->next) {
    aSymbol.Texts.push_back({s->x, s->y, s->fsize, AlignOf(s->halign),
                             std::string(reinterpret_cast<const char*>(s->text), static_cast<std::size_t>(s->length))});
  }
  if (input.Text && aSymbol.Texts.size() == 1) aSymbol.Texts.front().Text = *input.Text;
  const TTypeRow& row = TypeRows[static_cast<std::size_t>(aParams.Type)];
  if (aParams.ShowText && aParams.ShowMarginIndicator && row.MarginIndicators && row.AddOn == 0) {
    AddMarginIndicators(aSymbol, row.Digits == 7);
  }
  return QUIB_BARCODE_OK;
}

}  // namespace quib::companions
