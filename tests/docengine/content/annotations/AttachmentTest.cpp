// File attachments and their embedded files: files saved back by pdfdetach
// equal the originals, one embedded file per path, names kept apart in the
// names dictionary, the compression each policy gives, the annotation's
// dictionary as qpdf shows it, the refusals, and the replay onto another
// component.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "docengine/content/annotations/Attachment.h"
#include "docengine/content/canvas/ContentClasses.h"
#include "docengine/core/recording/QuibDocument.h"
#include "docengine/core/recording/RecordDump.h"
#include "docengine/core/text/AnsiText.h"
#include "tests/docengine/support/PdfContentTestSupport.h"
#include "tests/docengine/support/RaisedError.h"

namespace quib::testing {
namespace {

using TStatus = TQuibVisualObjectStatus;

class AttachmentTest : public PdfContentTest {
 protected:
  AttachmentTest() {
    RegisterContentClasses();
    quib.SetPDFVersion(TPDFVersion::vsPDF14);
  }
  // A file of the test's folder (folders made as needed) with these bytes.
  fs::path WriteFile(const fs::path& aRelative, const std::string& aBytes) {
    const fs::path path = Dir() / aRelative;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << aBytes;
    return path;
  }
  // Bytes that deflate poorly: every value, in no order.
  static std::string NoiseBytes(std::size_t aCount, unsigned aSeed) {
    std::mt19937 random(aSeed);
    std::string bytes(aCount, '\0');
    for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
    return bytes;
  }
  TQuibAttachment& Attach(const fs::path& aFile) {
    TQuibAttachment& attachment = Pdf().CreateAttachment();
    attachment.Assign(TQuibVariant::UString(Utf8ToUnicode(aFile.string())));
    return attachment;
  }
  std::string Shown(const fs::path& aFile, std::int32_t aObjNo) {
    return RunTool("qpdf --show-object=" + std::to_string(aObjNo) + " " + Quoted(aFile)).Output;
  }
  // The dictionary of the embedded-file stream an attachment refers to.
  std::string EmbeddedStream(const fs::path& aFile, const TQuibAttachment& aAttachment) {
    const std::string annotation = Shown(aFile, aAttachment.GetDriver()->InteractiveObjNo());
    const std::string nameObject = Shown(aFile, ReferenceAfter(annotation, "/FS "));
    return Shown(aFile, ReferenceAfter(nameObject, "/F "));
  }
  // The document's embedded files, in the order of their keys, are these,
  // and pdfdetach saves each byte for byte. (pdfdetach lists the files of
  // file attachment annotations after them.)
  void ExpectDetached(const fs::path& aFile, const std::vector<std::pair<std::string, std::string>>& aExpected) {
    const ToolResult list = RunTool("pdfdetach -list " + Quoted(aFile));
    ASSERT_EQ(list.Status, 0) << list.Output;
    const std::vector<std::string> lines = Lines(list.Output);
    ASSERT_GT(lines.size(), aExpected.size()) << list.Output;
    for (std::size_t i = 0; i < aExpected.size(); ++i) {
      const std::string number = std::to_string(i + 1);
      EXPECT_EQ(lines[i + 1], number + ": " + aExpected[i].first) << list.Output;
      const fs::path saved = Dir() / ("detached-" + number);
      const ToolResult save = RunTool("pdfdetach -save " + number + " -o " + Quoted(saved) + " " + Quoted(aFile));
      EXPECT_EQ(save.Status, 0) << save.Output;
      EXPECT_TRUE(FileBytes(saved) == aExpected[i].second) << aExpected[i].first << " differs";
    }
  }
};

TEST_F(AttachmentTest, PdfdetachSavesEveryFileAsItWasAndOnePathIsEmbeddedOnce) {
  // Larger than the pieces the file is read in, and not a multiple of them.
  const std::string noise = NoiseBytes(200'001, 7);
  const std::string text = "Absorption of the ceiling, measured in the lab.\n";
  const fs::path noiseFile = WriteFile("data/measured.bin", noise);
  const fs::path textFile = WriteFile("data/report.txt", text);
  // Two paths that differ in letter case are two files.
  const std::string upper = "Another report\n";
  const fs::path upperFile = WriteFile("data/Report.txt", upper);
  // A file of the same name in another folder keeps its own name.
  const std::string other = "The other folder's report\n";
  const fs::path otherFile = WriteFile("other/report.txt", other);

  Open();
  TQuibAttachment& first = Attach(noiseFile);
  EXPECT_EQ(first.Put(50, 50), TStatus::stOk);
  TQuibAttachment& again = Attach(noiseFile);
  again.SetIcon(TAttachmentIcon::icTag);
  EXPECT_EQ(again.Put(100, 50), TStatus::stOk);
  for (const fs::path& file : {textFile, upperFile, otherFile}) Attach(file).Put(150, 50);
  EXPECT_EQ(first.GetResource(), again.GetResource());
  EXPECT_EQ(first.AttachmentResource()->FileSize(), noise.size());
  EXPECT_EQ(first.AttachmentResource()->PageNumber(), 1);
  const fs::path file = Save(Close());
  ExpectValidPdf(file);

  // The keys, in order: "Report.txt", "measured.bin", "report (2).txt",
  // "report.txt"; the files keep their own names.
  ExpectDetached(file, {{"Report.txt", upper}, {"measured.bin", noise}, {"report.txt", other}, {"report.txt", text}});
  EXPECT_NE(FileBytes(file).find("(report \\(2\\).txt)"), std::string::npos);
  // Both annotations of the same path name one file.
  const std::string firstShown = Shown(file, first.GetDriver()->InteractiveObjNo());
  const std::string againShown = Shown(file, again.GetDriver()->InteractiveObjNo());
  EXPECT_EQ(ReferenceAfter(firstShown, "/FS "), ReferenceAfter(againShown, "/FS "));
}

TEST_F(AttachmentTest, TheAnnotationShowsItsIconTitleAndDescription) {
  const fs::path data = WriteFile("plan.txt", "Plan of the hall\n");
  Open();
  TQuibAttachment& attachment = Attach(data);
  attachment.SetIcon(TAttachmentIcon::icPushPin);
  attachment.SetTitle(u"Hall plan");
  attachment.SetDescription(u"Drawn by the lab");
  EXPECT_EQ(attachment.Put(100, 100), TStatus::stOk);
  // A push pin of 21 x 31 pixels is 15.75 x 23.25 points at 96 pixels an inch.
  const TRect c = attachment.ClientRect();
  EXPECT_EQ(c.Right - c.Left, 16);
  EXPECT_EQ(c.Bottom - c.Top, 23);
  const fs::path file = Save(Close());
  ExpectValidPdf(file);
  const std::string shown = Shown(file, attachment.GetDriver()->InteractiveObjNo());
  EXPECT_NE(shown.find("/Subtype /FileAttachment"), std::string::npos) << shown;
  EXPECT_NE(shown.find("/Name /PushPin"), std::string::npos) << shown;
  EXPECT_NE(shown.find("/T (Hall plan)"), std::string::npos) << shown;
  EXPECT_NE(shown.find("/Contents (Drawn by the lab)"), std::string::npos) << shown;
  EXPECT_NE(shown.find("/Rect [ 100 700 116 677 ]"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("/F "), std::string::npos) << shown;
  const std::string nameObject = Shown(file, ReferenceAfter(shown, "/FS "));
  EXPECT_NE(nameObject.find("/Type /Filespec"), std::string::npos) << nameObject;
  EXPECT_NE(nameObject.find("/F (plan.txt)"), std::string::npos) << nameObject;
  EXPECT_NE(nameObject.find("/Desc (Hall plan)"), std::string::npos) << nameObject;
  const std::string stream = Shown(file, ReferenceAfter(nameObject, "/F "));
  EXPECT_NE(stream.find("/Type /EmbeddedFile"), std::string::npos) << stream;
  EXPECT_NE(stream.find("/Size 17"), std::string::npos) << stream;
  EXPECT_NE(stream.find("/ModDate (D:"), std::string::npos) << stream;
}

TEST_F(AttachmentTest, EachPolicyCompressesTheFilesThatGainByIt) {
  const std::string compressible(5000, 'a');
  const fs::path png = WriteFile("photo.png", compressible);
  const fs::path bmp = WriteFile("plan.bmp", compressible);
  const fs::path txt = WriteFile("notes.txt", compressible);
  const fs::path wav = WriteFile("tone.WAV", compressible);
  struct TCase {
    TCompressionPolicy Policy;
    bool Png, Bmp, Txt, Wav;  // deflated
  };
  const TCase cases[] = {
      {TCompressionPolicy::cpNormal, false, true, true, false},
      {TCompressionPolicy::cpFast, false, false, false, false},
      {TCompressionPolicy::cpHigh, true, true, true, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Policy));
    quib.SetCompressionPolicy(c.Policy);
    Open();
    TQuibAttachment& pngAttachment = Attach(png);
    TQuibAttachment& bmpAttachment = Attach(bmp);
    TQuibAttachment& txtAttachment = Attach(txt);
    TQuibAttachment& wavAttachment = Attach(wav);
    std::int32_t x = 50;
    for (TQuibAttachment* attachment : {&pngAttachment, &bmpAttachment, &txtAttachment, &wavAttachment}) {
      attachment->Put(x, 50);
      x += 50;
    }
    const fs::path file = Save(Close());
    ExpectValidPdf(file);
    const auto deflated = [&](const TQuibAttachment& a) {
      return EmbeddedStream(file, a).find("/Filter /FlateDecode") != std::string::npos;
    };
    EXPECT_EQ(deflated(pngAttachment), c.Png);
    EXPECT_EQ(deflated(bmpAttachment), c.Bmp);
    EXPECT_EQ(deflated(txtAttachment), c.Txt);
    EXPECT_EQ(deflated(wavAttachment), c.Wav);
    ExpectDetached(file, {{"notes.txt", compressible}, {"photo.png", compressible}, {"plan.bmp", compressible},
                          {"tone.WAV", compressible}});
  }
}

TEST_F(AttachmentTest, AChosenSchemeHoldsAndOthersThanNoneAndZlibAreRefused) {
  const fs::path png = WriteFile("photo.png", std::string(3000, 'b'));
  Open();
  TQuibAttachment& attachment = Attach(png);
  std::string param;
  EXPECT_EQ(ErrorOf([&] { attachment.Compress(TCompressionScheme::csJpeg, 50); }, &param), 73);
  attachment.Compress(TCompressionScheme::csZlib, 0);
  EXPECT_EQ(attachment.CompressionScheme(), TCompressionScheme::csZlib);
  attachment.Put(50, 50);
  const fs::path file = Save(Close());
  EXPECT_NE(EmbeddedStream(file, attachment).find("/Filter /FlateDecode"), std::string::npos);
}

TEST_F(AttachmentTest, MissingFilesEmptyFilesPdfAAndOlderVersionsAreRefusedOrLeftOut) {
  Open();
  // A name that is no file is a value, which no attachment takes.
  EXPECT_EQ(ErrorOf([&] { Attach(Dir() / "nowhere.txt"); }), 70);
  TQuibAttachment& value = Pdf().CreateAttachment();
  EXPECT_EQ(ErrorOf([&] { value.Assign(TQuibVariant::Integer(3)); }), 70);
  // A file gone by the time it is put.
  const fs::path gone = WriteFile("gone.txt", "soon gone");
  TQuibAttachment& goneAttachment = Attach(gone);
  fs::remove(gone);
  std::string param;
  EXPECT_EQ(ErrorOf([&] { goneAttachment.Put(50, 50); }, &param), 23);
  EXPECT_EQ(param, gone.string());
  EXPECT_EQ(goneAttachment.GetResource(), nullptr);
  const fs::path empty = WriteFile("empty.txt", "");
  TQuibAttachment& emptyAttachment = Attach(empty);
  EXPECT_EQ(emptyAttachment.Put(50, 100), TStatus::stEmpty);
  const fs::path file = Save(Close());
  ExpectValidPdf(file);
  EXPECT_EQ(RunTool("pdfdetach -list " + Quoted(file)).Output, "0 embedded files\n");

  quib.SetPDFVersion(TPDFVersion::vsPDF13);
  Open();
  EXPECT_EQ(ErrorOf([&] { Pdf().CreateAttachment(); }), 51);
  Close();
  quib.SetPDF_A(true);
  quib.SetPDFVersion(TPDFVersion::vsPDF14);
  Open();
  EXPECT_EQ(ErrorOf([&] { Pdf().CreateAttachment(); }), 52);
  Close();
}

TEST_F(AttachmentTest, AReplayOntoAnotherComponentEmbedsTheSameFileWithoutReadingIt) {
  const std::string noise = NoiseBytes(70'000, 3);
  const fs::path data = WriteFile("measured.bin", noise);
  quib.CreateRecorder();
  Open();
  TQuibAttachment& attachment = Attach(data);
  attachment.SetIcon(TAttachmentIcon::icGraph);
  attachment.Put(50, 50);
  Attach(data).Put(100, 50);
  Close();
  const auto code = quib.Recorder()->Code();
  const std::vector<std::byte> recorded(code.begin(), code.end());
  const std::string dump = DumpRecordedCode(recorded, CurrentFormatVersion);
  EXPECT_NE(dump.find("Resource \"Attach1\""), std::string::npos) << dump;
  EXPECT_NE(dump.find("AttachmentIcon 2"), std::string::npos) << dump;
  // The file is gone: the replay takes the recording component's copy.
  fs::remove(data);

  PdfQuib other;
  other.SetPDFVersion(TPDFVersion::vsPDF14);
  std::ostringstream out;
  other.SetOutStream(&out);
  TQuibDocument player(&quib);
  player.AssignCode(recorded);
  player.Play(other, 1, std::numeric_limits<std::int32_t>::max(), true, false, true, true);
  other.FreePlayer();
  const fs::path file = Save(out.str(), "replayed.pdf");
  ExpectValidPdf(file);
  ExpectDetached(file, {{"measured.bin", noise}});
  EXPECT_NE(out.str().find("/Name/Graph"), std::string::npos);
}

}  // namespace
}  // namespace quib::testing
