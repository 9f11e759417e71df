/*
 * Builds the viewer's text lists and turns a list into the texts for its controls. The English
 * list, made from the built-in tools and the phrases below, is the master: a language's list is
 * made by walking it and taking the INI section's text where there is one. ViewerTexts then looks
 * names up in whichever list it is given and fills a plain structure that keeps no tie to the
 * list. A control's text therefore needs its name in the tool table or in the phrases, or the
 * lookup comes back empty.
 */
#include "docengine/devices/ViewerTranslations.h"

#include <utility>

#include "docengine/devices/ViewerTools.h"
#include "platform/text/Utf8.h"

namespace quib {

namespace {

// The viewer's texts besides the tool hints, in the order of the list.
constexpr std::pair<std::u16string_view, std::u16string_view> ViewerPhrases[] = {
    {u"Page", u"Page"},
    {u"ZoomNormal", u"Normal"},
    {u"FitWidth", u"Fit Width"},
    {u"FitHeight", u"Fit Height"},
    {u"FitPage", u"Fit Page"},
    {u"Load", u"Load document"},
    {u"Save", u"Save document"},
    {u"SaveAs", u"Save document as..."},
    {u"PdfFiles", u"PDF files"},
    {u"ImageFiles", u"Image files"},
    {u"Jpegfiles", u"JPEG files"},
    {u"BitmapFiles", u"Bitmap files"},
    {u"Metafiles", u"Metafiles"},
    {u"TextFiles", u"Text files"},
    {u"QuibFiles", u"All Omnitrel documents"},
    {u"AllFiles", u"All files"},
    {u"ButtonOk", u"&Ok"},
    {u"ButtonCancel", u"&Cancel"},
    {u"PageRangeTitle", u"Export document"},
    {u"PageRangeAll", u"All"},
    {u"PageRangePages", u"Pages"},
    {u"PageRangeSelection", u"Current page"},
    {u"PageRangeTo", u"to"},
    {u"Thumbnails", u"Thumbnails"},
    {u"Bookmarks", u"Bookmarks"},
    {u"SearchTab", u"Search"},
    {u"SearchField", u"Search:"},
    {u"SearchButton", u"Search..."},
    {u"SearchOptions", u"Options"},
    {u"CaseSensitive", u"Case sensitive"},
    {u"WholeWords", u"Whole words only"},
    {u"NotFound", u"Not found"},
    {u"OccurrenceFound", u"occurrence found"},
    {u"OccurrencesFound", u"occurrences found"},
    {u"LayerGroups", u"Layer groups"},
    {u"Notes", u"Notes"},
    {u"Date", u"Date"},
    {u"Title", u"Title"},
    {u"Text", u"Text"},
    {u"Attachments", u"Attachments"},
    {u"FileName", u"File name"},
    {u"FileDescription", u"Description"},
    {u"FileDate", u"Modified"},
    {u"FileSize", u"Size"},
    {u"KB", u"KB"},
    {u"MB", u"MB"},
    {u"Encryption", u"Encryption"},
    {u"Signature", u"Signature"},
    {u"SignatureInfo", u"This signature will be certified when saving the PDF document."},
};

std::u16string Line(std::u16string_view aName, std::u16string_view aText) {
  std::u16string line(aName);
  return line.append(u"=").append(aText);
}

constexpr std::u16string_view ZoomPercentages[] = {u"10%",  u"20%",  u"50%",  u"80%",  u"90%", u"100%",
                                                   u"120%", u"150%", u"200%", u"300%", u"500%"};
constexpr std::u16string_view ZoomSeparator = u"____________";
constexpr std::u16string_view ZoomFitNames[] = {u"ZoomNormal", u"FitWidth", u"FitHeight", u"FitPage"};
constexpr std::u16string_view ExplorerNames[] = {u"Thumbnails", u"Bookmarks", u"SearchTab", u"LayerGroups",
                                                 u"Notes",      u"Attachments", u"Encryption", u"Signature"};
constexpr std::u16string_view AttachmentHeaderNames[] = {u"FileName", u"FileDescription", u"FileDate", u"FileSize",
                                                         u"Page"};
constexpr std::u16string_view NoteHeaderNames[] = {u"Page", u"Title", u"Text"};

// N comes from the name array, so a name added there without resizing the matching array in
// TViewerTexts fails to compile instead of shifting texts.
template <std::size_t N>
std::array<std::u16string, N> TranslateAll(const TParamLines& aTranslations,
                                            const std::u16string_view (&aNames)[N]) {
  std::array<std::u16string, N> texts;
  for (std::size_t i = 0; i < N; ++i) texts[i] = Translate(aTranslations, aNames[i]);
  return texts;
}

}  // namespace

const TParamLines& DefaultTranslations() {
  static const TParamLines defaults = [] {
    TParamLines lines;
    // The tools go in first, which decides what a lookup of Load, Save or SaveAs finds, since
    // those names come again among the phrases.
    for (const TBuiltInTool& tool : BuiltInTools) lines.Add(Line(tool.Name, tool.Hint));
    for (const auto& [name, text] : ViewerPhrases) lines.Add(Line(name, text));
    return lines;
  }();
  return defaults;
}

// Walks the English list, not the section, so the result has the same names in the same order
// whatever the file holds. A section with only Page=Seite gives that line and English for the
// rest. A name that stands twice gets the section's text both times.
TParamLines TranslationsFromIni(const platform::IniFile& aFile, std::string_view aLanguage) {
  TParamLines translations;
  for (const std::u16string& line : DefaultTranslations().Lines()) {
    const auto [name, english] = SplitParamLine(line);
    // A missing key and an empty one differ: no value gives the English text, an empty value stays
    // empty.
    const std::optional<std::string> text = aFile.Value(aLanguage, platform::Utf16ToUtf8(name));
    // A line of the list is added as it is even with an empty text: the
    // section said so, and the dialogs fall back to their own text then.
    translations.Add(Line(name, text ? platform::Utf8ToUtf16(*text) : english));
  }
  return translations;
}

std::u16string Translate(const TParamLines& aTranslations, std::u16string_view aName) {
  return aTranslations.Value(aName);
}

TViewerTexts ViewerTexts(const TParamLines& aTranslations) {
  TViewerTexts texts;
  // Index i belongs to tool i + 2, since the tool table is in id order without gaps; index 0 is
  // Backward, tool 2.
  for (std::size_t i = 0; i < BuiltInTools.size(); ++i) {
    texts.ToolHints[i] = Translate(aTranslations, BuiltInTools[i].Name);
  }
  // The percentages are fixed and not translated. They take indexes 0 to 10, the separator 11 and
  // the fit modes 12 to 15, so a percentage added or removed moves the items after it.
  texts.ZoomItems.assign(std::begin(ZoomPercentages), std::end(ZoomPercentages));
  texts.ZoomItems.emplace_back(ZoomSeparator);
  for (const std::u16string_view name : ZoomFitNames) texts.ZoomItems.push_back(Translate(aTranslations, name));
  texts.ExplorerHints = TranslateAll(aTranslations, ExplorerNames);
  texts.SearchFieldLabel = Translate(aTranslations, u"SearchField");
  texts.SearchButton = Translate(aTranslations, u"SearchButton");
  // The colon is added here because the phrase is stored without one, while SearchField carries
  // its own. A translation of SearchOptions should leave it out, or it shows twice.
  texts.SearchOptionsLabel = Translate(aTranslations, u"SearchOptions") + u":";
  texts.CaseSensitive = Translate(aTranslations, u"CaseSensitive");
  texts.WholeWords = Translate(aTranslations, u"WholeWords");
  texts.AttachmentHeaders = TranslateAll(aTranslations, AttachmentHeaderNames);
  texts.NoteHeaders = TranslateAll(aTranslations, NoteHeaderNames);
  return texts;
}

}  // namespace quib
