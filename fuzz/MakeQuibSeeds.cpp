// Writes the seed files of the recorded-document fuzz target: a few small
// documents made through the concrete component's own calls and saved as
// ".quib" files into the folder named on the command line. Run it again
// when the file's layout or the recorder's records change:
//   MakeQuibSeeds fuzz/corpus/QuibFileLoad

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "docengine/content/annotations/Attachment.h"
#include "docengine/content/canvas/ContentClasses.h"
#include "docengine/content/images/Image.h"
#include "docengine/content/tables/Table.h"
#include "docengine/content/text/Text.h"
#include "docengine/core/document/QuibCanvas.h"
#include "docengine/core/environment/QuibEnvironment.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/objects/QuibGraphics.h"
#include "docengine/core/recording/QuibDocument.h"
#include "docengine/core/text/AnsiText.h"
#include "docengine/devices/Tovrel.h"
#include "platform/images/Bitmap.h"
#include "platform/ui/HeadlessUi.h"
#include "platform/system/Locale.h"
#include "tests/docengine/core/playback/OlderQuibFileSupport.h"

namespace {

namespace fs = std::filesystem;
using namespace quib;

struct TSeed {
  const char* FileName;
  std::function<void(TTovrel&)> Write;
};

// Two pages of text in two chapters.
void TwoChapters(TTovrel& tovrel) {
  tovrel.SetTitle("Absorber");
  tovrel.BeginDoc();
  tovrel.Canvas().TextOut(72, 100, u"Porous layer 50 mm");
  tovrel.NewPage(true);
  tovrel.Canvas().Rectangle(100, 100, 300, 200);
  tovrel.Canvas().TextOut(72, 300, u"NRC 0.85");
  tovrel.EndDoc();
}

// A page with a picture, drawn twice from one resource.
void Picture(TTovrel& tovrel) {
  platform::TBitmap bitmap(4, 4, platform::TPixelFormat::pf24bit);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) bitmap.SetPixel(x, y, x < 2 ? 0x0000FF : 0xFF0000);
  }
  TBitmap picture(bitmap);
  tovrel.BeginDoc();
  tovrel.Canvas().StretchDraw(TRect{100, 100, 200, 200}, picture);
  tovrel.NewPage();
  tovrel.Canvas().StretchDraw(TRect{50, 50, 90, 90}, picture);
  tovrel.EndDoc();
}

// A file carried twice as an attachment.
void Attachment(TTovrel& tovrel) {
  const fs::path source = fs::temp_directory_path() / "dz-seed-measured.txt";
  std::ofstream(source) << "250 Hz 0.45\n500 Hz 0.85\n";
  tovrel.BeginDoc();
  for (const std::int32_t x : {50, 150}) {
    TQuibAttachment& attachment = tovrel.Canvas().CreateAttachment();
    attachment.SetTitle(u"Measured");
    attachment.Assign(TQuibVariant::UString(Utf8ToUnicode(source.string())));
    attachment.Put(x, 50);
  }
  tovrel.EndDoc();
  fs::remove(source);
}

// Text objects (a composite text, parameters), a table over a
// comma-separated file and pictures: a loaded file saves to its own bytes.
void TextsTablesImages(TTovrel& tovrel) {
  const fs::path source = fs::temp_directory_path() / "dz-seed-parts.csv";
  std::ofstream(source) << "Part,Weight\r\nSlat,2.5\r\nPanel,10\r\n";
  platform::TBitmap bitmap(4, 4, platform::TPixelFormat::pf24bit);
  TBitmap picture(bitmap);
  tovrel.BeginDoc();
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
  table.Assign(TQuibVariant::UString(Utf8ToUnicode(source.string())));
  table.Put(true);
  TQuibImage& image = tovrel.Canvas().CreateImage();
  image.Assign(picture);
  image.Put(TRect{300, 500, 400, 600});
  tovrel.EndDoc();
  fs::remove(source);
}

// A composite text whose part copies the text it belongs to, by a record
// no program can make: the load refuses it.
void CopiesOwnParent(TTovrel& tovrel) {
  tovrel.BeginDoc();
  TQuibText& composite = tovrel.Canvas().CreateText();
  TQuibText& part = composite.CreateText();
  part.Assign(TQuibVariant::UString(u"Part"));
  tovrel.Recorder()->WriteRecord<TQuibOpCode::CurrentObject>(part.RecordedObject());
  tovrel.Recorder()->WriteRecord<TQuibOpCode::CopyFrom>(composite.RecordedObject(), std::u16string(), true);
  composite.Put(true);
  tovrel.EndDoc();
}

const std::vector<TSeed> Seeds = {{"two-chapters.quib", TwoChapters},
                                  {"picture.quib", Picture},
                                  {"attachment.quib", Attachment},
                                  {"texts-tables-images.quib", TextsTablesImages},
                                  {"copies-own-parent.quib", CopiesOwnParent}};

// A file of the older format: one page with a picture record that draws
// its first picture.
std::string OlderFile(TTovrel& tovrel) {
  TQuibDocument code(&tovrel);
  testing::WriteOlderDocumentStart(code, u"Older");
  code.WriteOpCode(TQuibOpCode::Picture);
  code.WriteInteger(0);
  code.WriteRect(TRect{100, 100, 200, 200});
  code.WriteOpCode(TQuibOpCode::DocumentEnd);
  const std::vector<std::uint8_t> pictures[] = {platform::TBitmap(2, 2, platform::TPixelFormat::pf24bit).ToBmp()};
  return testing::OlderQuibFile(code, pictures);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: " << argv[0] << " FOLDER\n";
    return 2;
  }
  const fs::path folder = fs::absolute(argv[1]);
  platform::LocaleInfo info;
  info.PaperSize = 9;
  info.TempDirectory = "/tmp/";
  const platform::ScopedLocale locale(info);
  platform::HeadlessUi ui("Dezozoro");
  const platform::ScopedUi installed(ui);
  QuibEnvironment().LibraryPath = DZ_FUZZ_COMPANION_DIR;
  RegisterContentClasses();
  try {
    fs::create_directories(folder);
    for (const TSeed& seed : Seeds) {
      std::ostringstream pdf;
      TTovrel tovrel;
      tovrel.SetChannel(TOutputChannel::chPDF);
      tovrel.SetLengthUnit(TLengthUnit::luPoint);
      tovrel.SetOutStream(&pdf);
      seed.Write(tovrel);
      tovrel.SaveDoc((folder / seed.FileName).string());
      std::cout << (folder / seed.FileName).string() << "\n";
    }
    TTovrel tovrel;
    std::ofstream(folder / "older.quib", std::ios::binary) << OlderFile(tovrel);
  } catch (const EQuibError& error) {
    std::cerr << error.what() << "\n";
    return 1;
  }
  return 0;
}
