// Recorded-document files of the concrete component: the bytes a saved file
// starts with, save, load and save again giving the same bytes (also over
// several cycles, with texts, tables and images), the PDF a
// loaded file makes, damaged and foreign files refused with the current
// document kept, the names LoadDoc takes, and an older file's pictures.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "docengine/content/annotations/Attachment.h"
#include "docengine/content/canvas/ContentClasses.h"
#include "docengine/content/images/Image.h"
#include "docengine/content/tables/Table.h"
#include "docengine/content/text/Text.h"
#include "docengine/core/environment/QuibEnvironment.h"
#include "docengine/core/objects/QuibGraphics.h"
#include "docengine/core/recording/QuibDocument.h"
#include "docengine/core/recording/RecordDump.h"
#include "docengine/core/resources/QuibResourceList.h"
#include "docengine/core/text/AnsiText.h"
#include "docengine/devices/TovrelDocument.h"
#include "platform/images/Bitmap.h"
#include "tests/docengine/core/playback/OlderQuibFileSupport.h"
#include "tests/docengine/pdf/PdfImageListSupport.h"
#include "tests/docengine/support/PdfRenderSupport.h"
#include "tests/docengine/support/TovrelTestSupport.h"
#include "tests/platform/support/ScopedHandler.h"

namespace quib::testing {
namespace {

using platform::testing::ScopedHandler;

std::string Bytes(std::span<const std::byte> aBytes) {
  return {reinterpret_cast<const char*>(aBytes.data()), aBytes.size()};
}

// A picture easy to find on a rendered page: red at the top left, green at
// the bottom left, blue on the right (colours are 0x00BBGGRR).
platform::TBitmap Quarters() {
  platform::TBitmap bitmap(8, 8, platform::TPixelFormat::pf24bit);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) bitmap.SetPixel(x, y, x < 4 ? (y < 4 ? 0x0000FF : 0x00FF00) : 0xFF0000);
  }
  return bitmap;
}

class TovrelDocumentTest : public TovrelTest {
 protected:
  TovrelDocumentTest() {
    RegisterContentClasses();
    QuibEnvironment().LibraryPath = QUIB_TEST_INSTALLED_DIR;
  }

  // Pages reading "Page n", the second with a picture.
  void ProduceWithPicture(int pages) {
    tovrel.BeginDoc();
    for (int page = 1; page <= pages; ++page) {
      if (page > 1) tovrel.NewPage();
      tovrel.Canvas().TextOut(72, 100, u"Page " + std::u16string(1, static_cast<char16_t>(u'0' + page)));
      if (page == 2) {
        TBitmap picture(Quarters());
        tovrel.Canvas().StretchDraw(TRect{100, 200, 300, 400}, picture);
      }
    }
    tovrel.EndDoc();
  }

  std::string Saved(const std::string& name) {
    tovrel.SaveDoc(File(name).string());
    return TestFolder::ReadBytes(File(name));
  }

  // The component's document as it stands: its recording and resources.
  struct Snapshot {
    std::string code;
    std::size_t resources = 0;
    bool operator==(const Snapshot&) const = default;
  };
  Snapshot Current() const { return {Bytes(tovrel.Recorder()->Code()), tovrel.Resources().Count()}; }
};

TEST_F(TovrelDocumentTest, ASavedFileStartsWithTheSignatureAndTheFormatVersion) {
  Produce(2);
  std::vector<std::string> closed;
  const ScopedHandler fileCloseHeard(tovrel.OnFileClose,
                                     [&](TQuib&, const std::string& name) { closed.push_back(name); });
  const std::string file = Saved("doc.quib");
  const std::string expected = std::string("Pramolis Tovrel-4.02") + '\0' + '\0' + '\2';
  ASSERT_GE(file.size(), expected.size());
  EXPECT_EQ(file.substr(0, expected.size()), expected);
  EXPECT_EQ(closed, std::vector<std::string>{File("doc.quib").string()});
  EXPECT_TRUE(tovrel.OutputFileName().empty());
  // A name without the extension takes it.
  tovrel.SaveDoc(File("other").string());
  EXPECT_EQ(TestFolder::ReadBytes(File("other.quib")), file);
  // No temporary file is left beside it.
  std::size_t files = 0;
  for (const auto& entry : fs::directory_iterator(Dir())) files += entry.path().extension() == ".quib" ? 1 : 0;
  EXPECT_EQ(files, 2u);
}

TEST_F(TovrelDocumentTest, SavingALoadedFileGivesItsBytesAndItsPdfShowsTheDocument) {
  ProduceWithPicture(3);
  const std::string first = Saved("first.quib");

  TTovrel loaded;
  loaded.SetChannel(TOutputChannel::chPDF);
  loaded.SetTempDir(Dir().string());
  loaded.LoadDoc(File("first.quib").string());
  // The PDF takes the file's name.
  const fs::path pdf = File("first.pdf");
  const std::string info = CheckPdf(pdf);
  EXPECT_NE(info.find("Pages:           3"), std::string::npos) << info;
  const std::string text = PdfText(pdf);
  for (const char* page : {"Page 1", "Page 2", "Page 3"}) EXPECT_NE(text.find(page), std::string::npos) << text;
  const ToolResult images = RunTool("pdfimages -list " + Quoted(pdf));
  EXPECT_NE(images.Output.find("     8     8  rgb"), std::string::npos) << images.Output;
  for (const TRenderer renderer : {TRenderer::Poppler, TRenderer::MuPdf}) {
    SCOPED_TRACE(RendererName(renderer));
    const TRenderedPage page = RenderPage(renderer, pdf, 72, true, 2);
    ASSERT_FALSE(page.Pixels.empty()) << page.Messages;
    // Red at the top left of the picture, blue on its right.
    EXPECT_GT(page.At(125, 225, 0), 200);
    EXPECT_LT(page.At(125, 225, 2), 60);
    EXPECT_GT(page.At(275, 300, 2), 200);
    EXPECT_LT(page.At(275, 300, 0), 60);
  }
  EXPECT_EQ(loaded.PageCount(), 3);
  EXPECT_FALSE(loaded.IsPlaying());
  EXPECT_FALSE(loaded.Active());

  loaded.SaveDoc(File("second.quib").string());
  EXPECT_EQ(TestFolder::ReadBytes(File("second.quib")), first);
}

// With the default Ansi text, a character the code page lacks is what the
// user saw on every channel: the recording holds it, a saved file loaded
// again draws the same image, and every PDF made from it carries it.
TEST_F(TovrelDocumentTest, ACharacterTheAnsiCodePageLacksIsTheSameOnEveryChannelAndInTheFile) {
  ASSERT_EQ(tovrel.TextEncoding(), TTextEncoding::tcAnsi);
  const std::u16string text = u"\u03b1 = 0.85 \u2264 \u0394";
  const auto pdfText = [&](const fs::path& aPdf) {
    CheckPdf(aPdf);
    return RunTool("pdftotext -enc UTF-8 " + Quoted(aPdf) + " -").Output;
  };
  tovrel.SetChannel(TOutputChannel::chImage);
  tovrel.SetFileName(File("direct.jpg").string());
  tovrel.BeginDoc();
  tovrel.Canvas().SetFontSize(40);
  tovrel.Canvas().TextOut(72, 100, text);
  tovrel.EndDoc();
  EXPECT_NE(Bytes(tovrel.Recorder()->Code()).find(WideToBytes(text)), std::string::npos);
  tovrel.SaveDoc(File("alpha.quib").string());

  // Loaded again onto the image channel: the very same picture.
  TTovrel image;
  image.SetChannel(TOutputChannel::chImage);
  image.SetTempDir(Dir().string());
  image.LoadDoc(File("alpha.quib").string());
  EXPECT_EQ(TestFolder::ReadBytes(File("alpha.jpg")), TestFolder::ReadBytes(File("direct.jpg")));

  // Replayed into a PDF, and loaded onto the PDF channel: the same text.
  tovrel.SetFileName(File("replayed.pdf").string());
  tovrel.Replay(TOutputChannel::chPDF);
  EXPECT_NE(pdfText(File("replayed.pdf")).find(UnicodeToUtf8(text)), std::string::npos) << pdfText(File("replayed.pdf"));
  TTovrel pdf;
  pdf.SetChannel(TOutputChannel::chPDF);
  pdf.SetTempDir(Dir().string());
  pdf.LoadDoc(File("alpha.quib").string());
  EXPECT_NE(pdfText(File("alpha.pdf")).find(UnicodeToUtf8(text)), std::string::npos) << pdfText(File("alpha.pdf"));
}

// The /Flags of each font descriptor of a PDF file, by the font's name
// without its subset tag, as qpdf reads them.
std::map<std::string, int> FontFlags(const fs::path& aPdf) {
  const std::string json = RunTool("qpdf --json=2 --json-key=qpdf " + Quoted(aPdf)).Output;
  static const std::regex descriptor(R"re("/Flags": (\d+),[^{}]*?"/FontName": "/(?:[A-Z]{6}\+)?([^"]+)")re");
  std::map<std::string, int> flags;
  for (auto it = std::sregex_iterator(json.begin(), json.end(), descriptor); it != std::sregex_iterator(); ++it) {
    flags[(*it)[2]] = std::stoi((*it)[1]);
  }
  return flags;
}

// A font the program declared symbolic is symbolic wherever the document
// goes: written directly, on the channel chosen again, replayed, and made
// from its file, also from the file that one saves.
TEST_F(TovrelDocumentTest, ADeclaredSymbolicFontIsSymbolicInEveryOutput) {
  const auto produce = [&](const std::string& aName) {
    tovrel.SetFileName(File(aName).string());
    tovrel.BeginDoc();
    tovrel.Canvas().SetFontName(u"DejaVu Sans");
    tovrel.Canvas().TextOut(72, 100, u"ABC");
    tovrel.Canvas().SetFontName(u"Arial");
    tovrel.Canvas().TextOut(72, 200, u"Page 1");
    tovrel.EndDoc();
  };
  tovrel.DeclareSymbolicFont(u"DejaVu Sans");
  produce("direct.pdf");
  const std::map<std::string, int> direct = FontFlags(File("direct.pdf"));
  ASSERT_EQ(direct.size(), 2u) << ::testing::PrintToString(direct);
  ASSERT_TRUE(direct.contains("DejaVu Sans")) << ::testing::PrintToString(direct);
  constexpr int Symbolic = 4;
  constexpr int Nonsymbolic = 32;
  EXPECT_EQ(direct.at("DejaVu Sans") & (Symbolic | Nonsymbolic), Symbolic);
  for (const auto& [name, flags] : direct) {
    if (name != "DejaVu Sans") {
      EXPECT_EQ(flags & (Symbolic | Nonsymbolic), Nonsymbolic) << name;
    }
  }

  const std::string file = Saved("declared.quib");
  tovrel.SetFileName(File("replayed.pdf").string());
  tovrel.Replay(TOutputChannel::chPDF);
  tovrel.SetChannel(TOutputChannel::chImage);
  tovrel.SetChannel(TOutputChannel::chPDF);
  produce("channel.pdf");
  TTovrel loaded;
  loaded.SetChannel(TOutputChannel::chPDF);
  loaded.SetTempDir(Dir().string());
  loaded.LoadDoc(File("declared.quib").string());
  loaded.SaveDoc(File("again.quib").string());
  EXPECT_EQ(TestFolder::ReadBytes(File("again.quib")), file);
  TTovrel again;
  again.SetChannel(TOutputChannel::chPDF);
  again.SetTempDir(Dir().string());
  again.LoadDoc(File("again.quib").string());

  for (const char* name : {"replayed.pdf", "channel.pdf", "declared.pdf", "again.pdf"}) {
    SCOPED_TRACE(name);
    CheckPdf(File(name));
    EXPECT_EQ(FontFlags(File(name)), direct);
  }
}

// A document the component loads or replays declares its fonts for itself:
// the component's own documents after it keep the program's declarations,
// in their output and in their recording, also after a replay's counting
// pass.
TEST_F(TovrelDocumentTest, AReplayedDeclarationHoldsForTheReplayedDocumentOnly) {
  const auto produce = [](TQuib& aQuib, const fs::path& aPdf) {
    aQuib.SetFileName(aPdf.string());
    aQuib.BeginDoc();
    aQuib.Canvas().SetFontName(u"DejaVu Sans");
    aQuib.Canvas().TextOut(72, 100, u"ABC");
    aQuib.EndDoc();
  };
  const auto newComponent = [&] {
    auto component = std::make_unique<TTovrel>();
    component->SetChannel(TOutputChannel::chPDF);
    component->SetLengthUnit(TLengthUnit::luPoint);
    component->SetTempDir(Dir().string());
    return component;
  };
  constexpr int Symbolic = 4;
  tovrel.SetWantPageCount(true);
  tovrel.DeclareSymbolicFont(u"DejaVu Sans");
  produce(tovrel, File("direct.pdf"));
  ASSERT_EQ(FontFlags(File("direct.pdf")).at("DejaVu Sans") & Symbolic, Symbolic);
  Saved("declared.quib");

  const std::vector<std::pair<std::string, std::function<void(TTovrel&)>>> takes = {
      {"declared", [&](TTovrel& aOther) { aOther.LoadDoc(File("declared.quib").string()); }},
      {"played",
       [&](TTovrel& aOther) {
         aOther.SetFileName(File("played.pdf").string());
         tovrel.Recorder()->Play(aOther, 1, std::numeric_limits<std::int32_t>::max(), /*ResetPlayer=*/true,
                                 /*ResetRecorder=*/false, /*ResetPageCounters=*/true, /*DoEndDoc=*/true);
         aOther.FreePlayer();
       }},
  };
  for (const auto& [name, take] : takes) {
    SCOPED_TRACE(name);
    const std::unique_ptr<TTovrel> other = newComponent();
    produce(*other, File(name + "-before.pdf"));
    const std::map<std::string, int> own = FontFlags(File(name + "-before.pdf"));
    ASSERT_EQ(own.at("DejaVu Sans") & Symbolic, 0);
    take(*other);
    EXPECT_EQ(FontFlags(File(name + ".pdf")), FontFlags(File("direct.pdf")));
    produce(*other, File(name + "-after.pdf"));
    EXPECT_EQ(FontFlags(File(name + "-after.pdf")), own);
    // Its recording declares nothing either.
    other->SaveDoc(File(name + "-after.quib").string());
    fs::remove(File(name + "-after.pdf"));
    newComponent()->LoadDoc(File(name + "-after.quib").string());
    EXPECT_EQ(FontFlags(File(name + "-after.pdf")), own);
  }
}

TEST_F(TovrelDocumentTest, TextsTablesAndImagesKeepTheirBytesOverEveryLoadAndSave) {
  TestFolder::WriteBytes(File("parts.csv"), "Part,Weight\r\nSlat,2.5\r\nPanel,10\r\nCloth,0.5\r\n");
  tovrel.BeginDoc();
  tovrel.Canvas().DrawText(72, 60, 500, 90, THorzAlignment::haLeft, TVertAlignment::vaTop, u"Drawn text");
  TQuibText& composite = tovrel.Canvas().CreateText();
  composite.CreateText().Assign(TQuibVariant::UString(u"First part"));
  composite.NewPara(5);
  composite.CreateText(u"FontBold=1").Assign(TQuibVariant::UString(u"Second part"));
  composite.Put(TRect{72, 100, 500, 200});
  TQuibText& parameters = tovrel.Canvas().CreateText();
  parameters.SetParam(u"Name", TQuibVariant::UString(u"Slat"));
  parameters.Assign(TQuibVariant::UString(u"Part {Name} on page {%PageNumber}"));
  parameters.Put(true);
  TQuibTable& table = tovrel.Canvas().CreateTable();
  table.Assign(TQuibVariant::UString(Utf8ToUnicode(File("parts.csv").string())));
  table.Put(true);
  TBitmap picture(Quarters());
  tovrel.Canvas().StretchDraw(TRect{100, 500, 200, 600}, picture);
  TQuibImage& image = tovrel.Canvas().CreateImage();
  image.Assign(picture);
  image.Put(TRect{300, 500, 400, 600});
  tovrel.NewPage();
  tovrel.Canvas().TextOut(72, 100, u"Page 2");
  tovrel.EndDoc();
  const std::string produced = PdfText(File("out.pdf"));
  for (const char* text : {"Drawn text", "First part", "Second part", "Part Slat on page 1", "Panel", "10"}) {
    EXPECT_NE(produced.find(text), std::string::npos) << text << "\n" << produced;
  }

  std::string saved = Saved("cycle0.quib");
  for (int cycle = 1; cycle <= 3; ++cycle) {
    SCOPED_TRACE("cycle " + std::to_string(cycle));
    TTovrel loaded;
    loaded.SetChannel(TOutputChannel::chPDF);
    loaded.SetTempDir(Dir().string());
    loaded.LoadDoc(File("cycle" + std::to_string(cycle - 1) + ".quib").string());
    const std::string name = "cycle" + std::to_string(cycle) + ".quib";
    loaded.SaveDoc(File(name).string());
    // The records first, for a readable difference.
    EXPECT_EQ(DumpRecordedCode(loaded.Recorder()->Code(), CurrentFormatVersion),
              DumpRecordedCode(tovrel.Recorder()->Code(), CurrentFormatVersion));
    EXPECT_EQ(TestFolder::ReadBytes(File(name)), saved);
    const std::string text = PdfText(File("cycle" + std::to_string(cycle - 1) + ".pdf"));
    EXPECT_EQ(text, produced);
  }
}

TEST_F(TovrelDocumentTest, AFileWhoseObjectCopiesItsOwnParentIsRefused) {
  // A composite text whose child, by a record no program can write, copies
  // the text it belongs to.
  tovrel.BeginDoc();
  TQuibText& composite = tovrel.Canvas().CreateText();
  TQuibText& child = composite.CreateText();
  child.Assign(TQuibVariant::UString(u"Child"));
  tovrel.Recorder()->WriteRecord<TQuibOpCode::CurrentObject>(child.RecordedObject());
  tovrel.Recorder()->WriteRecord<TQuibOpCode::CopyFrom>(composite.RecordedObject(), std::u16string(), true);
  composite.Put(true);
  tovrel.EndDoc();
  Saved("copies-parent.quib");

  TTovrel loaded;
  loaded.SetChannel(TOutputChannel::chPDF);
  loaded.SetTempDir(Dir().string());
  const std::optional<EQuibError> error = RaisedError([&] { loaded.LoadDoc(File("copies-parent.quib").string()); });
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->ErrorNo(), 108);
  EXPECT_NE(std::string(error->what()).find("048"), std::string::npos) << error->what();
  EXPECT_FALSE(loaded.Active());
  EXPECT_FALSE(fs::exists(File("copies-parent.pdf")));
}

TEST_F(TovrelDocumentTest, ADamagedOrForeignFileIsRefusedAndTheCurrentDocumentStays) {
  ProduceWithPicture(2);
  const std::string good = Saved("good.quib");
  tovrel.SetFileName(File("mine.pdf").string());
  Produce(3);
  const Snapshot before = Current();

  const auto withInteger = [&](std::size_t offset, std::int32_t value) {
    std::string bytes = good;
    std::memcpy(bytes.data() + offset, &value, sizeof value);
    return bytes;
  };
  // Offsets: signature 0-21, format 22, code size 23, resource count 27,
  // page count 31, chapter count 35, the chapter counters from 39.
  const std::int32_t codeSize = [&] {
    std::int32_t value = 0;
    std::memcpy(&value, good.data() + 23, sizeof value);
    return value;
  }();
  std::string foreign = good;
  foreign[3] = 'X';
  std::string formatZero = good;
  formatZero[22] = '\0';
  std::string formatThree = good;
  formatThree[22] = '\3';
  const std::size_t codeEnd = 43 + static_cast<std::size_t>(codeSize);
  // A text record cut after two bytes of its operands at the end of the code.
  std::string cutRecord = withInteger(23, codeSize + 3);
  cutRecord.insert(codeEnd, std::string("\x19\x01\x02", 3));
  // The code without its last record, the end of the document.
  std::string noEnd = withInteger(23, codeSize - 1);
  noEnd.erase(codeEnd - 1, 1);
  const std::string codeBeyond = withInteger(23, codeSize + 100000);
  // The picture's record names a graphic kind there is none of: found only
  // when the replay draws it.
  std::string noKind = good;
  const std::string pictureID("\x02\x04\0\0\0P\0i\0c\0\x31\0", 13);
  const std::size_t pictureRecord = noKind.rfind(pictureID);
  ASSERT_NE(pictureRecord, std::string::npos);
  noKind[pictureRecord + pictureID.size()] = '\x09';

  const struct {
    const char* what;
    std::string bytes;
    int error;
  } cases[] = {
      {"empty file", "", 113},
      {"other magic", foreign, 113},
      {"signature cut", good.substr(0, 20), 108},
      {"format byte 0", formatZero, 108},
      {"format byte 3", formatThree, 108},
      {"code size 0", withInteger(23, 0), 108},
      {"code size negative", withInteger(23, -5), 108},
      {"code past the end", codeBeyond, 108},
      {"resource count past the end", withInteger(27, 1000000), 108},
      {"page count 0", withInteger(31, 0), 107},
      {"chapter count past the end", withInteger(35, 0x7FFFFFFF), 108},
      {"cut in the code", good.substr(0, 43 + static_cast<std::size_t>(codeSize) / 2), 108},
      {"cut in a resource", good.substr(0, good.size() - 10), 108},
      {"cut record", cutRecord, 108},
      {"no end of the document", noEnd, 108},
      {"picture of no kind", noKind, 108},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestFolder::WriteBytes(File("bad.quib"), c.bytes);
    const std::optional<EQuibError> error = RaisedError([&] { tovrel.LoadDoc(File("bad.quib").string()); });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->ErrorNo(), c.error) << error->what();
    EXPECT_EQ(error->Param1(), File("bad.quib").string());
    EXPECT_TRUE(Current() == before);
    EXPECT_EQ(tovrel.FileName(), File("mine.pdf").string());
    EXPECT_FALSE(tovrel.Active());
  }
  // The document is still the one made before, and still replays.
  tovrel.SetFileName(File("again.pdf").string());
  tovrel.Replay(TOutputChannel::chPDF);
  EXPECT_NE(CheckPdf(File("again.pdf")).find("Pages:           3"), std::string::npos);
}

TEST_F(TovrelDocumentTest, LoadDocTellsRecordedDocumentsByTheirExtensionAndRefusesWhatItCannotLoad) {
  Produce(2);
  Saved("upper.QUIB");
  TTovrel loaded;
  loaded.SetChannel(TOutputChannel::chPDF);
  loaded.LoadDoc(File("upper.QUIB").string());
  EXPECT_EQ(loaded.FileName(), File("upper.QUIB").string());
  EXPECT_NE(PdfText(File("upper.pdf")).find("Page 2"), std::string::npos);

  // Any other file is a document of that one file.
  TestFolder::WriteBytes(File("note.txt"), "Flow resistivity 12000 Pa s/m2\n");
  loaded.LoadDoc(File("note.txt").string());
  EXPECT_EQ(loaded.FileName(), File("note.txt").string());
  EXPECT_NE(PdfText(loaded.OutputFileName()).find("Flow resistivity 12000"), std::string::npos)
      << loaded.OutputFileName();

  const std::optional<EQuibError> missing = RaisedError([&] { loaded.LoadDoc(File("none.quib").string()); });
  ASSERT_TRUE(missing.has_value());
  EXPECT_EQ(missing->ErrorNo(), 23);
  EXPECT_EQ(missing->Param1(), File("none.quib").string());

  loaded.BeginDoc();
  for (const std::function<void()>& call : std::vector<std::function<void()>>{
           [&] { loaded.LoadDoc(File("upper.QUIB").string()); },
           [&] { loaded.SaveDoc(File("x.quib").string()); },
           [&] { loaded.EraseText(0, 10); },
       }) {
    const std::optional<EQuibError> open = RaisedError(call);
    ASSERT_TRUE(open.has_value());
    EXPECT_EQ(open->ErrorNo(), 9);
  }
  loaded.Abort();
  // Nothing recorded: nothing to save.
  TTovrel fresh;
  fresh.SetChannel(TOutputChannel::chPDF);
  const std::optional<EQuibError> empty = RaisedError([&] { fresh.SaveDoc(File("empty.quib").string()); });
  ASSERT_TRUE(empty.has_value());
  EXPECT_EQ(empty->ErrorNo(), 16);
  EXPECT_FALSE(fs::exists(File("empty.quib")));
}

// An embedded file travels in the recorded document: loaded into a fresh
// component after its source is gone, it is embedded once however many
// objects carry it, with its bytes and title.
TEST_F(TovrelDocumentTest, ALoadedFileServesItsEmbeddedFiles) {
  std::string bytes(3000, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 % 251);
  const fs::path source = File("measured.bin");
  TestFolder::WriteBytes(source, bytes);
  tovrel.BeginDoc();
  for (const std::int32_t x : {50, 150}) {
    TQuibAttachment& attachment = tovrel.Canvas().CreateAttachment();
    attachment.SetTitle(u"Impedance tube");
    attachment.Assign(TQuibVariant::UString(Utf8ToUnicode(source.string())));
    attachment.Put(x, 50);
  }
  tovrel.EndDoc();
  const std::size_t resources = tovrel.Resources().Count();
  const std::string first = Saved("attached.quib");
  fs::remove(source);

  TTovrel loaded;
  loaded.SetChannel(TOutputChannel::chPDF);
  loaded.LoadDoc(File("attached.quib").string());
  const fs::path pdf = File("attached.pdf");
  CheckPdf(pdf);
  // As listed in the file the component made directly.
  const ToolResult listed = RunTool("pdfdetach -list " + Quoted(pdf));
  EXPECT_EQ(listed.Output, RunTool("pdfdetach -list " + Quoted(File("out.pdf"))).Output);
  EXPECT_NE(listed.Output.find("1: measured.bin"), std::string::npos) << listed.Output;
  const fs::path detached = File("detached.bin");
  RunTool("pdfdetach -save 1 -o " + Quoted(detached) + " " + Quoted(pdf));
  EXPECT_EQ(TestFolder::ReadBytes(detached), bytes);
  EXPECT_EQ(loaded.Resources().Count(), resources);

  loaded.SaveDoc(File("again.quib").string());
  EXPECT_EQ(TestFolder::ReadBytes(File("again.quib")), first);
}

// A file of the older format: its pictures are named by their number in
// file order, and its picture records draw them.
TEST_F(TovrelDocumentTest, AnOlderFilesPictureRecordsDrawItsPictures) {
  TQuibDocument old(&tovrel);
  WriteOlderDocumentStart(old, u"Pictures");
  // The second picture of the file, then a third that the file lacks.
  old.WriteOpCode(TQuibOpCode::Picture);
  old.WriteInteger(1);
  old.WriteRect(TRect{100, 100, 300, 300});
  old.WriteOpCode(TQuibOpCode::Picture);
  old.WriteInteger(2);
  old.WriteRect(TRect{300, 300, 500, 500});
  old.WriteOpCode(TQuibOpCode::DocumentEnd);

  platform::TBitmap white(4, 4, platform::TPixelFormat::pf24bit);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) white.SetPixel(x, y, 0xFFFFFF);
  }
  const std::vector<std::uint8_t> pictures[] = {white.ToBmp(), Quarters().ToBmp()};
  TestFolder::WriteBytes(File("old.quib"), OlderQuibFile(old, pictures));

  tovrel.LoadDoc(File("old.quib").string());
  EXPECT_EQ(tovrel.Title(), "Pictures");
  const fs::path pdf = File("old.pdf");
  CheckPdf(pdf);
  std::string report;
  const std::vector<std::string> listed = SingleImageListed(pdf, &report);
  ASSERT_GE(listed.size(), 5u) << report;
  EXPECT_EQ(listed[3], "8") << report;
  for (const TRenderer renderer : {TRenderer::Poppler, TRenderer::MuPdf}) {
    SCOPED_TRACE(RendererName(renderer));
    const TRenderedPage page = RenderPage(renderer, pdf, 72, true);
    ASSERT_FALSE(page.Pixels.empty()) << page.Messages;
    EXPECT_GT(page.At(150, 150, 0), 200);
    EXPECT_LT(page.At(150, 150, 2), 60);
    // Nothing where the missing picture would be.
    EXPECT_GT(page.At(400, 400, 1), 240);
  }
  // Loaded, it is saved in the current format.
  const std::string saved = Saved("new.quib");
  EXPECT_EQ(saved[22], '\2');
}

}  // namespace
}  // namespace quib::testing
