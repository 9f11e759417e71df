// The viewer's texts: the built-in English list, lookups without regard to
// letter case, a language's section of an INI file replacing the texts it
// names and no others, and a file that is missing or cannot be read
// leaving the texts as they were.

#include <gtest/gtest.h>

#include <string>

#include "docengine/core/errors/QuibError.h"
#include "docengine/devices/ViewerTools.h"
#include "docengine/devices/ViewerTranslations.h"
#include "tests/docengine/support/TovrelTestSupport.h"

namespace quib::testing {
namespace {

class TovrelTranslationsTest : public TovrelTest {
 protected:
  // The text is written byte for byte, so a test decides on the encoding itself and can also write
  // a damaged file.
  fs::path WriteIni(const std::string& name, const std::string& text) {
    const fs::path file = File(name);
    TestFolder::WriteBytes(file, text);
    return file;
  }
  // The error code LoadTranslations raised, and its first parameter.
  std::pair<int, std::string> LoadError(const std::string& file, std::string_view language) {
    // Only EQuibError is turned into a result; another exception leaves the function and fails the
    // test.
    try {
      tovrel.LoadTranslations(file, language);
    } catch (const EQuibError& error) {
      return {error.ErrorNo(), error.Param1()};
    }
    // The number 0 with an empty parameter means that loading raised nothing.
    return {0, {}};
  }
};

TEST_F(TovrelTranslationsTest, TheBuiltInListHasTheToolHintsThenTheViewersTextsInOrder) {
  const std::vector<std::u16string>& lines = DefaultTranslations().Lines();
  // The 71 lines are the 22 tool hints, at 0 to 21, and 49 texts of the viewer from 22 on. A new
  // text in the list moves these indexes, and other tests use 22 for Page as well.
  ASSERT_EQ(lines.size(), 71u);
  EXPECT_EQ(lines.front(), u"Backward=Previous View");
  EXPECT_EQ(lines[21], u"SaveAs=Save document as...");
  EXPECT_EQ(lines[22], u"Page=Page");
  EXPECT_EQ(lines[32], u"Jpegfiles=JPEG files");
  EXPECT_EQ(lines.back(), u"SignatureInfo=This signature will be certified when saving the PDF document.");
  // A new component starts from it.
  EXPECT_EQ(tovrel.Translations(), DefaultTranslations());
}

TEST_F(TovrelTranslationsTest, NamesAreFoundWithoutRegardToLetterCase) {
  // The last case holds the rule for unknown names: they give an empty text and no error.
  const struct {
    std::u16string_view name;
    std::u16string_view text;
  } cases[] = {
      {u"fitwidth", u"Fit Width"},      {u"FITPAGE", u"Fit Page"},    {u"JpegFiles", u"JPEG files"},
      {u"Print", u"Print document"},    {u"SaveAs", u"Save document as..."},
      {u"QuibFiles", u"All Omnitrel documents"}, {u"NoSuchText", u""},
  };
  for (const auto& c : cases) {
    // The name is narrowed character by character just for the failure message, which suits names
    // in plain ASCII.
    EXPECT_EQ(tovrel.Translate(c.name), c.text) << std::string(c.name.begin(), c.name.end());
  }
}

TEST_F(TovrelTranslationsTest, TheViewersTextsComeFromTheList) {
  const TViewerTexts texts = ViewerTexts(tovrel.Translations());
  EXPECT_EQ(texts.ToolHints.front(), u"Previous View");
  EXPECT_EQ(texts.ToolHints[16 - FirstBuiltInTool], u"Print document");
  // The eleven percentages and the line at index 11 are fixed; only the last four entries are
  // texts from the list.
  EXPECT_EQ(texts.ZoomItems,
            (std::vector<std::u16string>{u"10%", u"20%", u"50%", u"80%", u"90%", u"100%", u"120%", u"150%", u"200%",
                                         u"300%", u"500%", u"____________", u"Normal", u"Fit Width", u"Fit Height",
                                         u"Fit Page"}));
  EXPECT_EQ(texts.ExplorerHints,
            (std::array<std::u16string, 8>{u"Thumbnails", u"Bookmarks", u"Search", u"Layer groups", u"Notes",
                                           u"Attachments", u"Encryption", u"Signature"}));
  EXPECT_EQ(texts.SearchFieldLabel, u"Search:");
  EXPECT_EQ(texts.SearchButton, u"Search...");
  // The colon is not in the list but is added to the text, so a translation must not bring its
  // own.
  EXPECT_EQ(texts.SearchOptionsLabel, u"Options:");
  EXPECT_EQ(texts.CaseSensitive, u"Case sensitive");
  EXPECT_EQ(texts.WholeWords, u"Whole words only");
  EXPECT_EQ(texts.AttachmentHeaders,
            (std::array<std::u16string, 5>{u"File name", u"Description", u"Modified", u"Size", u"Page"}));
  EXPECT_EQ(texts.NoteHeaders, (std::array<std::u16string, 3>{u"Page", u"Title", u"Text"}));
}

TEST_F(TovrelTranslationsTest, ASectionThatSetsOnlyPageLeavesEveryOtherTextInEnglish) {
  const fs::path file = WriteIni("viewer.ini",
                                 "[English]\nPage=Sheet\n"
                                 "[Deutsch]\npage=Seite\nNoSuchName=ignored\n"
                                 "[Svenska]\nFitWidth=Anpassa bredd\n");
  // The language is written in another case than its section [Deutsch] and is found all the same.
  tovrel.LoadTranslations(file.string(), "deutsch");

  const std::vector<std::u16string>& lines = tovrel.Translations().Lines();
  const std::vector<std::u16string>& defaults = DefaultTranslations().Lines();
  ASSERT_EQ(lines.size(), defaults.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i], i == 22 ? u"Page=Seite" : defaults[i]) << i;
  }
  // The one text Page heads a column in two places, the attachments and the notes, so both are
  // changed in the expected texts and nothing else is.
  TViewerTexts expected = ViewerTexts(DefaultTranslations());
  expected.AttachmentHeaders[4] = u"Seite";
  expected.NoteHeaders[0] = u"Seite";
  EXPECT_EQ(ViewerTexts(tovrel.Translations()), expected);
}

TEST_F(TovrelTranslationsTest, AWholeSectionChangesEveryViewerTextItNames) {
  // Each text becomes its own name with a mark in front, so a text that reaches the wrong place in
  // the viewer shows which name it came from. The Ü also checks that characters outside ASCII are
  // read correctly from the file.
  std::string section = "[Deutsch]\n";
  for (const std::u16string& line : DefaultTranslations().Lines()) {
    const std::u16string name = SplitParamLine(line).first;
    section += std::string(name.begin(), name.end()) + "=Ü-" + std::string(name.begin(), name.end()) + "\n";
  }
  tovrel.LoadTranslations(WriteIni("viewer.ini", section).string(), "Deutsch");

  EXPECT_EQ(tovrel.Translate(u"print"), u"Ü-Print");
  EXPECT_EQ(tovrel.Translate(u"Jpegfiles"), u"Ü-Jpegfiles");
  const TViewerTexts texts = ViewerTexts(tovrel.Translations());
  for (std::size_t i = 0; i < BuiltInTools.size(); ++i) {
    EXPECT_EQ(texts.ToolHints[i], u"Ü-" + std::u16string(BuiltInTools[i].Name));
  }
  EXPECT_EQ(texts.ZoomItems.back(), u"Ü-FitPage");
  // The line between the percentages and the named zooms is no text of the list and stays as it
  // is.
  EXPECT_EQ(texts.ZoomItems[11], u"____________");
  // In English the tab and the search field both say Search; only here does it show that the tab
  // has a name of its own, SearchTab.
  EXPECT_EQ(texts.ExplorerHints[2], u"Ü-SearchTab");
  EXPECT_EQ(texts.SearchOptionsLabel, u"Ü-SearchOptions:");
  EXPECT_EQ(texts.AttachmentHeaders[2], u"Ü-FileDate");
  EXPECT_EQ(texts.NoteHeaders[2], u"Ü-Text");
}

TEST_F(TovrelTranslationsTest, AFileThatIsMissingOrUnreadableLeavesTheTextsAsTheyWere) {
  // German is loaded first because with the English texts a failure that reset the list would look
  // the same as one that left it alone.
  tovrel.LoadTranslations(WriteIni("viewer.ini", "[Deutsch]\nPage=Seite\n").string(), "Deutsch");
  const TParamLines loaded = tovrel.Translations();

  const std::string missing = File("missing.ini").string();
  EXPECT_EQ(LoadError(missing, "Deutsch"), std::make_pair(23, missing));
  // A folder exists but is no file to read, and it gives the same 23 as a missing file.
  EXPECT_EQ(LoadError(Dir().string(), "Deutsch"), std::make_pair(23, Dir().string()));
  // A UTF-16 file cut in the middle of a character.
  const fs::path broken = WriteIni("broken.ini", std::string("\xFF\xFE[\0D", 5));
  // 12 instead of 23 tells a file that was found but could not be decoded from one that could not
  // be opened.
  EXPECT_EQ(LoadError(broken.string(), "Deutsch"), std::make_pair(12, broken.string()));
  EXPECT_EQ(tovrel.Translations(), loaded);

  // A file without the language's section gives the English texts.
  tovrel.LoadTranslations(WriteIni("other.ini", "[Svenska]\nPage=Sida\n").string(), "Deutsch");
  // Loading starts from the English list and does not build on the texts loaded before, so the
  // Seite from above is gone too.
  EXPECT_EQ(tovrel.Translations(), DefaultTranslations());
}

}  // namespace
}  // namespace quib::testing
