// The driver base (its defaults, its registry number) and the text the
// drivers read from text files, lists of texts, text controls and the
// clipboard.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "docengine/core/objects/DriverTextLoading.h"
#include "docengine/core/objects/TextSourceObjects.h"
#include "platform/ui/TextControls.h"
#include "tests/docengine/support/TestFolder.h"
#include "tests/docengine/core/objects/VisualObjectTestSupport.h"

namespace quib::testing {
namespace {

using platform::TextControlKind;
using Lines = std::vector<std::u16string>;

// A driver that reads its object's format as a text file name.
class TextFileDriver : public TQuibVisualObjectDriver {
 public:
  static const TQuibVisualObjectDriverClass ClassInfo;
  using TQuibVisualObjectDriver::TQuibVisualObjectDriver;
  const TQuibVisualObjectDriverClass& Class() const override { return ClassInfo; }
  // The unassigned selection asks for the whole text. The result is kept in the driver and the
  // object is left unchanged, so tests compare exactly what was read.
  void Load() override { loaded = LoadFromTextFile(VisualObject().Format(), TQuibVariant()); }
  TDriverText loaded;
};
// No creator is given, because the tests construct the driver themselves and use the registry just
// for its number and descriptor.
const TQuibVisualObjectDriverClass TextFileDriver::ClassInfo{"TQuibTableDriver_CSV", nullptr};

// An application's class derived from it, with a descriptor of its own.
class DerivedTextFileDriver : public TextFileDriver {
 public:
  static const TQuibVisualObjectDriverClass ClassInfo;
  using TextFileDriver::TextFileDriver;
  // Without this override the class would answer with its parent's descriptor and pass as number
  // 15.
  const TQuibVisualObjectDriverClass& Class() const override { return ClassInfo; }
};
const TQuibVisualObjectDriverClass DerivedTextFileDriver::ClassInfo{"TMyCsvDriver", nullptr};

class DriverTest : public VisualObjectTest {
 protected:
  TDriverClassRegistration csvDriver{15, TextFileDriver::ClassInfo};
  TestFolder folder{"drivers"};
};

// The code of the engine error the call raises; -1 for none.
int ErrorOfCall(const std::function<void()>& call) {
  try {
    call();
  } catch (const EQuibError& error) {
    return error.ErrorNo();
  }
  return -1;
}

TEST_F(DriverTest, TheIndexIsTheExactClassesNumberAndAnUnregisteredClassIsAnInternalError) {
  Begin();
  LinesObject& object = MakeLines(1);
  TextFileDriver driver(object);
  EXPECT_EQ(driver.ClassIndex(), 15);
  EXPECT_EQ(FindDriverClass(15), &TextFileDriver::ClassInfo);

  // This class is not registered, and its parent's registration must not stand in for it: a record
  // with number 15 would name the wrong driver.
  DerivedTextFileDriver derived(object);
  try {
    derived.ClassIndex();
    FAIL() << "a derived class took its parent's number";
  } catch (const EQuibError& error) {
    EXPECT_EQ(error.ErrorNo(), 0);
    EXPECT_EQ(error.Param1(), "TQuibVisualObjectDriver.ClassIndex");
  }
}

TEST_F(DriverTest, TheBaseOpensAndClosesNothingHasNoRichInfoAndCountsNoItems) {
  Begin();
  // An object without a source, so that no driver of its own counts again.
  TQuibVisualObject& object = Canvas().CreateVisualObject(LinesObject::ClassInfo, nullptr, true, {});
  // Starts from a count other than zero, so that the 0 expected below can come only from
  // CountItems.
  object.SetItemCount(5);
  TextFileDriver driver(object);
  // Neither call may raise an error, although the object has no source to open.
  driver.OpenSource();
  driver.CloseSource();
  EXPECT_FALSE(driver.HasRichInfo());
  // The qualified name calls the base's version directly, whatever a derived driver may override.
  driver.TQuibVisualObjectDriver::CountItems();
  EXPECT_EQ(object.GetItemCount(), 0);
  EXPECT_EQ(&driver.VisualObject(), &object);
  EXPECT_EQ(&driver.Quib(), &quib);
  EXPECT_EQ(&driver.Canvas(), &Canvas());
}

TEST(TextFileLines, LineBreaksEndLinesAndOneEmptyLastLineIsDropped) {
  struct Case {
    std::string bytes;
    Lines lines;
  };
  // The text is split at each break, and then one empty line at the end is dropped.
  // "one\r\ntwo\r\n\r\n" splits into "one", "two" and "", and loses the last; one more break
  // leaves a single "" in place. By the same rule a lone "\r\n" gives no lines at all, just like
  // an empty file.
  const std::vector<Case> cases = {
      {"", {}},
      {"\r\n", {}},
      {"one", {u"one"}},
      {"one\r\ntwo", {u"one", u"two"}},
      {"one\r\ntwo\r\n", {u"one", u"two"}},
      // A blank line at the end is dropped; of two, one stays.
      {"one\r\ntwo\r\n\r\n", {u"one", u"two"}},
      {"one\r\ntwo\r\n\r\n\r\n", {u"one", u"two", u""}},
      // LF and CR alone end lines too; LF CR is two breaks.
      {"a\nb\rc\n\rd", {u"a", u"b", u"c", u"", u"d"}},
      {"\r\n\r\nx", {u"", u"", u"x"}},
      // Without a mark the bytes are in the Ansi code page.
      {"caf\xE9 \x80", {u"caf\u00E9 \u20AC"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    // Both settings must agree here: without a byte order mark, the Unicode setting also reads the
    // bytes as Ansi.
    EXPECT_EQ(TextFileLines(c.bytes, TTextEncoding::tcAnsi), c.lines);
    EXPECT_EQ(TextFileLines(c.bytes, TTextEncoding::tcUnicode), c.lines);
  }
}

TEST(TextFileLines, AByteOrderMarkNeedsUnicodeTextAndChoosesTheDecoding) {
  struct Case {
    std::string bytes;
    Lines lines;
  };
  // The first literal is split after \xBF because the letters of "caf" are hex digits and would be
  // read as part of the escape. The UTF-16 samples pass their length, since a string built from
  // the pointer alone would end at the first zero byte. In the five-byte sample "O" is complete,
  // while "K" lacks its second byte and is dropped.
  const std::vector<Case> cases = {
      {"\xEF\xBB\xBF"
       "caf\xC3\xA9\r\n\xE2\x82\xAC\r\n",
       {u"caf\u00E9", u"\u20AC"}},
      {std::string("\xFF\xFEO\0K\0\r\0\n\0\xAC\x20", 12), {u"OK", u"\u20AC"}},
      {std::string("\xFE\xFF\0O\0K\0\n\x20\xAC", 10), {u"OK", u"\u20AC"}},
      // A last odd byte is no character.
      {std::string("\xFF\xFEO\0K", 5), {u"O"}},
      {"\xEF\xBB\xBF", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(TextFileLines(c.bytes, TTextEncoding::tcUnicode), c.lines);
    // Any of the marks is refused under the Ansi setting, even when no text follows it.
    EXPECT_EQ(ErrorOfCall([&] { TextFileLines(c.bytes, TTextEncoding::tcAnsi); }), 28);
  }
}

TEST(LoadFromStrings, TheSelectionChoosesTheWholeTextOneLineOrNothing) {
  const Lines two = {u"first", u"second"};
  struct Case {
    TQuibVariant selection;
    std::u16string text;
  };
  // Lines are numbered from 0, so 1 and the text "1" both give "second". An unassigned, null or
  // error value counts as no selection and gives all lines, joined by CR LF with none at the end.
  // A number out of range gives empty text, not an error, and so does "second": a selection is a
  // line number and is not matched against the lines.
  const std::vector<Case> cases = {
      {TQuibVariant(), u"first\r\nsecond"},
      {TQuibVariant::Null(), u"first\r\nsecond"},
      {TQuibVariant::Error(), u"first\r\nsecond"},
      {TQuibVariant::Integer(0), u"first"},
      {TQuibVariant::Integer(1), u"second"},
      {TQuibVariant::UString(u"1"), u"second"},
      {TQuibVariant::Integer(2), u""},
      {TQuibVariant::Integer(-1), u""},
      {TQuibVariant::UString(u"second"), u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(UnicodeToUtf8(c.text));
    const TDriverText loaded = LoadFromStrings(two, c.selection);
    EXPECT_EQ(loaded.Text, c.text);
    // The count is that of the whole list, whatever was selected.
    EXPECT_EQ(loaded.ItemCount, 2);
  }
  const TDriverText none = LoadFromStrings({}, TQuibVariant());
  EXPECT_EQ(none.Text, u"");
  EXPECT_EQ(none.ItemCount, 0);
}

TEST_F(DriverTest, AFileEndingInABlankLineReadsAsTheSameFileWithoutIt) {
  const auto plain = folder.Path() / "plain.txt";
  const auto blank = folder.Path() / "blank.txt";
  const auto twoBlank = folder.Path() / "two-blank.txt";
  TestFolder::WriteBytes(plain, "a\r\nb\r\n");
  TestFolder::WriteBytes(blank, "a\r\nb\r\n\r\n");
  TestFolder::WriteBytes(twoBlank, "a\r\nb\r\n\r\n\r\n");
  // The encoding is passed in, so no component setting plays a part and no document needs to be
  // open.
  const auto load = [](const std::filesystem::path& file, const TQuibVariant& selection = TQuibVariant()) {
    return LoadFromTextFile(Utf8ToUnicode(file.string()), selection, TTextEncoding::tcAnsi);
  };
  EXPECT_EQ(load(blank).Text, load(plain).Text);
  EXPECT_EQ(load(blank).ItemCount, 2);
  EXPECT_EQ(load(plain).ItemCount, 2);
  // The lines are "a", "b" and "". Joining them puts a break before the empty one, so the text
  // ends in CR LF although no break is added after the last line.
  EXPECT_EQ(load(twoBlank).Text, u"a\r\nb\r\n");
  EXPECT_EQ(load(twoBlank).ItemCount, 3);
  EXPECT_EQ(load(plain, TQuibVariant::Integer(1)).Text, u"b");
}

TEST_F(DriverTest, AFileThatCannotBeReadIsError12WithItsName) {
  // The second path is the folder itself. It exists, so a mere check for existence would let it
  // through, yet it cannot be read as a file.
  for (const std::filesystem::path& file : {folder.Path() / "missing.txt", folder.Path()}) {
    const std::string name = file.string();
    try {
      LoadFromTextFile(Utf8ToUnicode(name), TQuibVariant(), TTextEncoding::tcAnsi);
      FAIL() << name << " was read";
    } catch (const EQuibError& error) {
      EXPECT_EQ(error.ErrorNo(), 12);
      EXPECT_EQ(error.Param1(), name);
    }
  }
}

TEST_F(DriverTest, TheDriverReadsWithTheComponentsTextEncoding) {
  const auto file = folder.Path() / "marked.txt";
  TestFolder::WriteBytes(file, "\xEF\xBB\xBFna\xC3\xAFve\r\nline");
  Begin();
  LinesObject& object = MakeLines(1);
  // Replaces the count of lines in Format with a file name, which is where TextFileDriver looks
  // for it.
  object.SetFormat(Utf8ToUnicode(file.string()));
  TextFileDriver driver(object);
  // The component still has its initial encoding, which does not accept the byte order mark.
  EXPECT_EQ(ErrorOf([&] { driver.Load(); }), 28);
  quib.EndDoc();

  // The encoding is changed between two documents, and the same file is then read again through a
  // new object and driver.
  quib.SetTextEncoding(TTextEncoding::tcUnicode);
  Begin();
  LinesObject& unicode = MakeLines(1);
  unicode.SetFormat(Utf8ToUnicode(file.string()));
  TextFileDriver reader(unicode);
  reader.Load();
  // The mark chose the decoding and is not part of the text.
  EXPECT_EQ(reader.loaded.Text, u"na\u00EFve\r\nline");
  EXPECT_EQ(reader.loaded.ItemCount, 2);
}

TEST(LoadFromTextObject, ListsControlsAndTheClipboardGiveTheirText) {
  const TQuibVariant none;
  const TQuibVariant second = TQuibVariant::Integer(1);
  const Lines items = {u"red", u"green", u"blue"};

  const TQuibStringsSource strings(items);
  EXPECT_EQ(LoadFromTextObject(strings, second).Text, u"green");
  EXPECT_EQ(LoadFromTextObject(strings, none).ItemCount, 3);

  // List and combo boxes hold items, so the selection picks one, just as in a list of strings.
  for (const TextControlKind kind : {TextControlKind::ListBox, TextControlKind::ComboBox}) {
    const platform::HeadlessTextControl control(kind, items);
    const TDriverText loaded = LoadFromTextObject(TQuibTextControlSource(control), second);
    EXPECT_EQ(loaded.Text, u"green");
    EXPECT_EQ(loaded.ItemCount, 3);
  }
  // An edit's or label's text is one item whatever its lines and the selection.
  for (const TextControlKind kind : {TextControlKind::Edit, TextControlKind::Label}) {
    const platform::HeadlessTextControl control(kind, std::u16string(u"two\r\nlines"));
    const TDriverText loaded = LoadFromTextObject(TQuibTextControlSource(control), second);
    EXPECT_EQ(loaded.Text, u"two\r\nlines");
    EXPECT_EQ(loaded.ItemCount, 1);
  }

  platform::HeadlessClipboard clipboard;
  clipboard.SetText(u"pasted\r\ntext");
  const TDriverText pasted = LoadFromTextObject(TQuibClipboardSource(clipboard), second);
  EXPECT_EQ(pasted.Text, u"pasted\r\ntext");
  EXPECT_EQ(pasted.ItemCount, 1);
  // Empty text is still text and gives an empty result, unlike a clipboard on which no text was
  // ever set, which is an invalid source.
  clipboard.SetText(u"");
  EXPECT_EQ(LoadFromTextObject(TQuibClipboardSource(clipboard), none).Text, u"");
}

TEST(LoadFromTextObject, AClipboardWithoutTextAndOtherObjectsAreInvalidSources) {
  platform::HeadlessClipboard empty;
  EXPECT_EQ(ErrorOfCall([&] { LoadFromTextObject(TQuibClipboardSource(empty), TQuibVariant()); }), 70);
  // A plain source object is none of the kinds that give text, so it is refused with the same code
  // as the empty clipboard.
  const TQuibSourceObject other;
  EXPECT_EQ(ErrorOfCall([&] { LoadFromTextObject(other, TQuibVariant()); }), 70);
}

}  // namespace
}  // namespace quib::testing
