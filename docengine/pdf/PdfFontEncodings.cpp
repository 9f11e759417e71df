// The differences encodings of one-byte fonts that are not embedded: for
// each charset whose code page differs from WinAnsiEncoding (code page
// 1252), the codes where it differs, each line a first code and the glyph
// names (Adobe Glyph List) of that code and the codes after it.

#include "docengine/pdf/PdfFontEncodings.h"

#include <array>

namespace quib {
namespace {

// GREEK 161, code page 1253.
constexpr std::array<std::string_view, 9> GreekDifferences = {
    "161/dieresistonos/Alphatonos",
    "175/afii00208",
    "180/tonos",
    "184/Epsilontonos/Etatonos/Iotatonos",
    "188/Omicrontonos",
    "190/Upsilontonos/Omegatonos/iotadieresistonos/Alpha/Beta/Gamma/Delta/Epsilon/Zeta/Eta/Theta/Iota/Kappa/Lambda/Mu/Nu/Xi/Omicron/Pi/Rho",
    "211/Sigma/Tau/Upsilon/Phi/Chi/Psi/Omega/Iotadieresis/Upsilondieresis/alphatonos/epsilontonos/etatonos/iotatonos/upsilondieresistonos",
    "225/alpha/beta/gamma/delta/epsilon/zeta/eta/theta/iota/kappa/lambda/mu/nu/xi/omicron/pi/rho/sigma1/sigma/tau/upsilon/phi/chi/psi/omega",
    "250/iotadieresis/upsilondieresis/omicrontonos/upsilontonos/omegatonos",
};

// TURKISH 162, code page 1254.
constexpr std::array<std::string_view, 4> TurkishDifferences = {
    "208/Gbreve",
    "221/Idotaccent/Scedilla",
    "240/gbreve",
    "253/dotlessi/scedilla",
};

// HEBREW 177, code page 1255.
constexpr std::array<std::string_view, 8> HebrewDifferences = {
    "164/afii57636",
    "170/multiply",
    "186/divide",
    "192/afii57799/afii57801/afii57800/afii57802/afii57793/afii57794/afii57795/afii57798/afii57797/afii57806",
    "203/afii57796/afii57807/afii57839/afii57645/afii57841/afii57842/afii57804/afii57803/afii57658/afii57716/afii57717/afii57718",
    "224/afii57664/afii57665/afii57666/afii57667/afii57668/afii57669/afii57670/afii57671/afii57672/afii57673/afii57674",
    "235/afii57675/afii57676/afii57677/afii57678/afii57679/afii57680/afii57681/afii57682/afii57683/afii57684/afii57685/afii57686/afii57687/afii57688/afii57689/afii57690",
    "253/afii299/afii300",
};

// ARABIC 178, code page 1256.
constexpr std::array<std::string_view, 19> ArabicDifferences = {
    "129/afii57506",
    "138/afii57511",
    "141/afii57507/afii57508/afii57512/afii57509",
    "154/afii57513",
    "157/afii61664/afii301/afii57514",
    "161/afii57388",
    "186/afii57403",
    "191/afii57407",
    "193/afii57409/afii57410/afii57411/afii57412/afii57413/afii57414/afii57415/afii57416/afii57417/afii57418",
    "203/afii57419/afii57420/afii57421/afii57422/afii57423/afii57424/afii57425/afii57426/afii57427/afii57428/afii57429/afii57430",
    "216/afii57431/afii57432/afii57433/afii57434/afii57440/afii57441/afii57442/afii57443",
    "225/afii57444",
    "227/afii57445/afii57446/afii57470/afii57448",
    "236/afii57449/afii57450",
    "240/afii57451/afii57452/afii57453/afii57454",
    "245/afii57455/afii57456",
    "248/afii57457",
    "250/afii57458",
    "253/afii299/afii300/afii57519",
};

// BALTIC 186, code page 1257.
constexpr std::array<std::string_view, 20> BalticDifferences = {
    "141/dieresis/caron/cedilla",
    "157/macron/ogonek",
    "168/Oslash",
    "170/Rcommaaccent",
    "175/AE",
    "184/oslash",
    "186/rcommaaccent",
    "191/ae/Aogonek/Iogonek/Amacron/Cacute",
    "198/Eogonek",
    "199/Emacron/Ccaron",
    "202/Zacute/Edotaccent/Gcommaaccent/Kcommaaccent/Imacron/Lcommaaccent/Scaron/Nacute/Ncommaaccent",
    "212/Omacron",
    "216/Uogonek/Lslash/Sacute/Umacron",
    "221/Zdotaccent/Zcaron",
    "224/aogonek/iogonek/amacron/cacute",
    "230/eogonek/emacron/ccaron",
    "234/zacute/edotaccent/gcommaaccent/kcommaaccent/imacron/lcommaaccent/scaron/nacute/ncommaaccent",
    "244/omacron",
    "248/uogonek/lslash/sacute/umacron",
    "253/zdotaccent/zcaron/dotaccent",
};

// RUSSIAN 204, code page 1251.
constexpr std::array<std::string_view, 21> RussianDifferences = {
    "128/afii10051/afii10052",
    "131/afii10100",
    "136/Euro",
    "138/afii10058",
    "140/afii10059/afii10061/afii10060/afii10145/afii10099",
    "154/afii10106",
    "156/afii10107/afii10109/afii10108/afii10193",
    "161/afii10062/afii10110/afii10057",
    "165/afii10050",
    "168/afii10023",
    "170/afii10053",
    "175/afii10056",
    "178/afii10055/afii10103/afii10098",
    "184/afii10071/afii61352/afii10101",
    "188/afii10105/afii10054/afii10102/afii10104/afii10017/afii10018/afii10019/afii10020/afii10021/afii10022/afii10024/afii10025",
    "200/afii10026/afii10027/afii10028/afii10029/afii10030/afii10031/afii10032/afii10033/afii10034/afii10035",
    "210/afii10036/afii10037/afii10038/afii10039/afii10040/afii10041/afii10042/afii10043/afii10044/afii10045",
    "220/afii10046/afii10047/afii10048/afii10049/afii10065/afii10066/afii10067/afii10068/afii10069/afii10070",
    "230/afii10072/afii10073/afii10074/afii10075/afii10076/afii10077/afii10078/afii10079/afii10080/afii10081",
    "240/afii10082/afii10083/afii10084/afii10085/afii10086/afii10087/afii10088/afii10089/afii10090/afii10091",
    "250/afii10092/afii10093/afii10094/afii10095/afii10096/afii10097",
};

// EASTEUROPE 238, code page 1250.
constexpr std::array<std::string_view, 32> EasteuropeDifferences = {
    "140/Sacute/Tcaron",
    "143/Zacute",
    "156/sacute/tcaron",
    "159/zacute",
    "161/caron/breve/Lslash",
    "165/Aogonek",
    "170/Scedilla",
    "175/Zdotaccent",
    "178/ogonek/lslash",
    "185/aogonek/scedilla",
    "188/Lcaron/hungarumlaut/lcaron/zdotaccent/Racute",
    "195/Abreve",
    "197/Lacute/Cacute",
    "200/Ccaron",
    "202/Eogonek",
    "204/Ecaron",
    "207/Dcaron/Dcroat/Nacute/Ncaron",
    "213/Ohungarumlaut",
    "216/Rcaron/Uring",
    "219/Uhungarumlaut",
    "222/Tcedilla",
    "224/racute",
    "227/abreve",
    "229/lacute/cacute",
    "232/ccaron",
    "234/eogonek",
    "236/ecaron",
    "239/dcaron/dcroat/nacute/ncaron",
    "245/ohungarumlaut",
    "248/rcaron/uring",
    "251/uhungarumlaut",
    "254/tcedilla/dotaccent",
};

// Ties a charset number to its table above. The tables differ in length, from 4 lines to 32, so
// the entry holds a view and not an array. The view owns nothing, but the tables last as long as
// the program, so the spans that FontEncodingDifferences returns stay valid.
struct TCharsetDifferences {
  platform::TFontCharset Charset;
  // WriteFontEncoding emits each line unchanged between the brackets of /Differences, so a line
  // has to be valid PDF: a code, then names that each begin with a slash. The code counts up by
  // one per name: "221/Idotaccent/Scedilla" sets 221 and 222. Adding or dropping a name in the
  // middle therefore shifts the later codes of its line. Codes that no line reaches keep their
  // WinAnsiEncoding names.
  std::span<const std::string_view> Lines;
};

// The search takes the first match, so a charset should stand here once; the order of the entries
// has no other effect.
constexpr std::array<TCharsetDifferences, 7> CharsetDifferences = {{
    {161, GreekDifferences},
    {162, TurkishDifferences},
    {177, HebrewDifferences},
    {178, ArabicDifferences},
    {186, BalticDifferences},
    {204, RussianDifferences},
    {238, EasteuropeDifferences},
}};

// A code page's character and the character of the glyph name the
// encoding gives its code, where they differ.
struct TGlyphNameTwin {
  // The character the code page has at the code, and the key of the search. It is looked up
  // without a charset, so a row applies to its character in whichever font it occurs.
  char32_t Character;
  // Never 0 in the table, since GlyphNameTwin returns 0 for "no twin".
  char32_t NamedCharacter;
};

// The two mu rows mirror each other because Greek fonts use the name twice: code 181 keeps "mu"
// from WinAnsiEncoding for the micro sign, and code 236 gets "mu" from GreekDifferences for the
// letter. The last five rows depend on gaps in the tables: HebrewDifferences skips 215 and 216,
// and ArabicDifferences skips 152, 170 and 192. Whoever names one of these codes there has to
// revisit its row here.
constexpr std::array<TGlyphNameTwin, 9> GlyphNameTwins = {{
    {U'\u0394', U'\u2206'},  // Greek Delta: "Delta"
    {U'\u03A9', U'\u2126'},  // Greek Omega: "Omega"
    {U'\u03BC', U'\u00B5'},  // Greek mu: "mu"
    {U'\u00B5', U'\u03BC'},  // micro sign: "mu"
    {U'\u05F3', U'\u00D7'},  // Hebrew geresh: "multiply", left to WinAnsiEncoding
    {U'\u05F4', U'\u00D8'},  // Hebrew gershayim: "Oslash"
    {U'\u06A9', U'\u02DC'},  // Arabic keheh: "tilde"
    {U'\u06BE', U'\u00AA'},  // Arabic heh doachashmee: "ordfeminine"
    {U'\u06C1', U'\u00C0'},  // Arabic heh goal: "Agrave"
}};

}  // namespace

// Looks up one step only and does not follow the result further, as the two mu rows would lead
// back to each other. Apart from that pair the table works in one direction: U+0394 gives U+2206,
// but U+2206 gives 0.
char32_t GlyphNameTwin(char32_t aCharacter) {
  for (const TGlyphNameTwin& twin : GlyphNameTwins) {
    if (twin.Character == aCharacter) return twin.NamedCharacter;
  }
  return 0;
}

// The result steers more than the encoding object. In WritePdf for one-byte fonts, a charset with
// lines gets its own /Encoding object and, unless the font is symbolic, a ToUnicode map even when
// it is not embedded. Adding a charset to the table changes both.
std::span<const std::string_view> FontEncodingDifferences(platform::TFontCharset aCharset) {
  for (const TCharsetDifferences& entry : CharsetDifferences) {
    if (entry.Charset == aCharset) return entry.Lines;
  }
  // An empty span is a normal answer, not an error: WritePdf then names /WinAnsiEncoding directly
  // and writes no encoding object.
  return {};
}

}  // namespace quib
