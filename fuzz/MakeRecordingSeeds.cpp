// Writes the seed recordings of the recorded-stream fuzz targets: a few
// small documents made through the component's own calls, each recorded
// while it is written as PDF, saved as its bytes into the folder named on
// the command line. Run it again when the recorder's records change:
//   MakeRecordingSeeds fuzz/corpus/RecordPlay

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "docengine/content/tables/Band.h"
#include "docengine/content/tables/Cell.h"
#include "docengine/content/canvas/ContentClasses.h"
#include "docengine/content/forms/ControlButtons.h"
#include "docengine/content/forms/ControlEdits.h"
#include "docengine/content/layers/Layer.h"
#include "docengine/content/images/MetafileGraphic.h"
#include "docengine/content/annotations/Note.h"
#include "docengine/content/text/Text.h"
#include "docengine/content/vectors/VectorImage.h"
#include "docengine/core/document/Quib.h"
#include "docengine/core/document/QuibCanvas.h"
#include "docengine/core/recording/QuibDocument.h"
#include "docengine/core/environment/QuibEnvironment.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/objects/QuibGraphics.h"
#include "fuzz/MemoryPdfQuib.h"
#include "platform/images/Bitmap.h"
#include "platform/metafile/EmfRecorder.h"
#include "platform/ui/HeadlessUi.h"
#include "platform/system/Locale.h"

namespace {

using namespace quib;
namespace fs = std::filesystem;

// Builds seven small documents and saves the recorder's code for each as one file. The table near
// the end pairs a file name with a function, and main gives each function a fresh component that
// already has a recorder, so settings made before BeginDoc reach the component while it is
// recording. The functions share no state and depend on no order among themselves; each must bring
// its document from BeginDoc to EndDoc, because main reads the code as soon as the function
// returns. The PDF itself is written to memory and dropped.
struct TSeed {
  const char* FileName;
  std::function<void(TQuib&, TQuibCanvas&)> Write;  // the document, from BeginDoc to EndDoc
};

// Every shape, line and path call, with the pen and brush they draw with.
void WriteShapes(TQuib& quib, TQuibCanvas& canvas) {
  quib.BeginDoc();
  canvas.SetPenWidth(3);
  canvas.SetPenColor(0x000080);
  canvas.SetBrushColor(0xC0FFC0);
  canvas.SetBrushStyle(platform::TBrushStyle::bsSolid);
  canvas.Rectangle(TRect{100, 100, 600, 400});
  canvas.RoundRect(TRect{700, 100, 1200, 400}, 80, 60);
  canvas.Ellipse(100, 500, 600, 800);
  // The first four numbers are the box, the last four two points that bound the arc. The box
  // centre is 950,650, so 1200,650 and 700,650 lie level with it and mark off half the ellipse.
  canvas.Arc(700, 500, 1200, 800, 1200, 650, 700, 650);
  // Set between the arc and the chord, so the arc is drawn with the direction in force at the
  // start and the chord and pie with this one.
  canvas.SetArcDirection(TArcDirection::diClockWise);
  canvas.Chord(100, 900, 600, 1200, 600, 1050, 100, 1050);
  canvas.Pie(700, 900, 1200, 1200, 1200, 1050, 950, 900);
  canvas.FillRect(TRect{100, 1300, 400, 1400});
  canvas.FrameRect(TRect{500, 1300, 800, 1400});
  canvas.SetPenStyle(platform::TPenStyle::psDash);
  canvas.MoveTo(100, 1500);
  canvas.LineTo(1200, 1500);
  const std::array<TPoint, 4> curve = {{{100, 1600}, {400, 1500}, {800, 1700}, {1200, 1600}}};
  canvas.PolyBezier(curve);
  const std::array<TPoint, 3> triangle = {{{100, 1800}, {600, 1750}, {350, 2000}}};
  // The same three points serve both calls: a polygon joins the last point to the first by itself,
  // while a polyline stays open, so the first point is not repeated in the array.
  canvas.Polygon(triangle);
  canvas.Polyline(triangle);
  // With the alternate rule an area enclosed twice counts as outside. The ellipse lies wholly
  // within the rectangle, so the clip is the rectangle with an elliptical hole.
  canvas.SetPathFillMode(TPathFillMode::pfAlternate);
  canvas.BeginPath();
  canvas.Rectangle(TRect{700, 1750, 1200, 2000});
  canvas.Ellipse(800, 1800, 1100, 1950);
  canvas.CloseFigure();
  canvas.EndPath(TPathEndMode::peClip);
  // Larger than the path by 50 on every side (650 to 1250 against 700 to 1200), so the clip
  // decides what is painted.
  canvas.FillRect(TRect{650, 1700, 1250, 2050});
  canvas.ResetClippingPath();
  quib.EndDoc();
}

// Fonts, text at points, character spacing and the canvas's styles.
void WriteText(TQuib& quib, TQuibCanvas& canvas) {
  // One style is defined before BeginDoc and two after it, so that definitions are made on both
  // sides of the document's start. This one is used by name further down and has to exist by then.
  canvas.DefineStyle(u"Heading", u"FontSize=16;FontBold=1");
  quib.BeginDoc();
  canvas.SetFontName(u"Arial");
  canvas.SetFontSize(12);
  canvas.TextOut(100, 100, u"Absorption coefficient");
  canvas.SetFontBold(true);
  canvas.SetFontColor(0x800000);
  canvas.SetCharacterSpacing(5);
  canvas.TextOut(100, 200, u"Porous layer \u00e9 \u20ac");
  canvas.SetFontItalic(true);
  canvas.SetFontUnderline(true);
  canvas.SetTextDirection(TTextDirection::diAuto);
  canvas.TextOut(100, 300, u"Octave 125 Hz");
  canvas.SetTextDirection(TTextDirection::diLeftToRight);
  // The form with a single property and a typed value, where the other definitions pass a list of
  // settings in one string.
  canvas.DefineStyle(u"Note", u"FontSize", TQuibVariant::Integer(8));
  canvas.DefineStyle(u"Quote", u"FontItalic=1;LeftIndent=50");
  canvas.SetStyle(u"Heading");
  canvas.TextOut(100, 400, u"Results");
  canvas.SetTextPos({100, 500});
  canvas.SetFontCase(TFontCase::fcUpper);
  canvas.SetFontDegreeAngle(90);
  canvas.TextOut(100, 900, u"Turned");
  quib.EndDoc();
}

// Pages, chapters, paper, bookmarks, names, links and page settings.
void WritePages(TQuib& quib, TQuibCanvas& canvas) {
  quib.SetPDFVersion(TPDFVersion::vsPDF15);
  quib.BeginDoc();
  quib.SetPageNumberFormat(TPageNumberFormat::pfUpcaseRoman, TPageNumberFormat::pf01);
  canvas.DefineName(100, 100, u"Start");
  // The number after the title goes 1, 2, 1, 2, 3 over the three pages, so no bookmark is more
  // than one level deeper than the one before it. Keep that when adding bookmarks.
  canvas.SetBookmark(100, 100, u"Introduction", 1, true);
  canvas.SetBookmark(100, 300, u"Scope", 2, false);
  // The target after the # is the name defined above; the two must be changed together. The text
  // that follows starts at the link's top left corner.
  canvas.SetLink(100, 500, 600, 600, u"#Start");
  canvas.TextOut(100, 500, u"Back to the start");
  quib.SetJpegQuality(50);
  quib.SetSmartStretchDraw(false);
  canvas.SetMetafileRes(300);
  canvas.SetStoreRepeatedImages(true);
  canvas.SetSmartHorzAlignment(TAlignment::taCenter);
  canvas.SetSmartVertAlignment(TVertAlignment::vaCenter);
  quib.SlideShow(5, TSlideTransitionStyle::tnBlinds, TSlideTransitionSpeed::spFast, 0);
  // The orientation is changed before each NewPage, first to landscape and then back, so the
  // document mixes both.
  quib.SetOrientation(TPrinterOrientation::poLandscape);
  quib.NewPage(true);
  canvas.SetBookmark(100, 100, u"Chapter two", 1, false);
  canvas.Rectangle(TRect{100, 100, 500, 500});
  quib.SetOrientation(TPrinterOrientation::poPortrait);
  quib.NewPage();
  canvas.SetBookmark(100, 100, u"Details", 2, false);
  canvas.SetBookmark(100, 200, u"More details", 3, false);
  canvas.TextOut(100, 200, u"Page three");
  quib.EndDoc();
}

// The document settings a start record carries.
void WriteSettings(TQuib& quib, TQuibCanvas& canvas) {
  // Everything up to BeginDoc has to stay ahead of it for the start record to carry it.
  quib.SetTitle("Absorber report");
  quib.SetAuthor("Acoustics lab");
  quib.SetSubject("Panel absorber");
  quib.SetKeywords("absorption; porous");
  quib.SetPDFVersion(TPDFVersion::vsPDF16);
  quib.SetTextEncoding(TTextEncoding::tcUnicode);
  quib.SetCompressionPolicy(TCompressionPolicy::cpHigh);
  quib.BeginDoc();
  canvas.TextOut(100, 100, u"\u03b1 = 0.85");
  quib.NewPage();
  canvas.TextOut(100, 100, u"Second page");
  quib.EndDoc();
}

// Stamps, links with their text, notes (of the page and of a text),
// document triggers, layer groups and topics.
void WriteAnnotations(TQuib& quib, TQuibCanvas& canvas) {
  quib.BeginDoc();
  // The topic comes first because two of the groups below name it, and the groups come before the
  // trigger that hides one of them by name.
  canvas.DefineLayerTopic(u"Absorbers", true);
  canvas.DefineLayerGroup(u"Foam", u"Absorbers", true);
  canvas.DefineLayerGroup(u"Fibre", u"Absorbers", false);
  canvas.DefineLayerGroup(u"Grid", u"", true);
  canvas.Trigger(TDocumentEvent::evOnOpen, TQuibAction::acJavaScript, u"start();");
  canvas.Trigger(TDocumentEvent::evOnOpen, TQuibAction::acHideLayerGroup, u"Foam");
  canvas.Trigger(TDocumentEvent::evOnOpenPage, TQuibAction::acLink, u"LastPage");
  canvas.RubberStamp(100, 100, 1000, 400, u"{Note}Checked", TRubberStampType::rsDraft);
  canvas.WriteLink(100, 500, u"Results", u"http://example.org");
  canvas.Annotation(100, 600, u"{Note}Measured in the lab", TAnnotationType::anKey);
  TQuibText& text = canvas.CreateText();
  text.Assign(TQuibVariant::UString(TQuibRenderingObject::NoFile(u"Ceiling")));
  // The note is made from the text object, not the canvas, and is filled in before the text is put
  // on the page.
  TQuibNote& note = text.CreateNote();
  note.Assign(TQuibVariant::UString(u"Absorbs well above 500 Hz"));
  note.SetBubbleWidth(0);
  note.SetAutoOpen(true);
  text.Put(100, 700);
  quib.NewPage();
  // The corners are given in reverse: the first point, 1000,1000, lies to the right of and below
  // the second, 100,700. The stamp on the first page has them the usual way round.
  canvas.RubberStamp(1000, 1000, 100, 700, u"", TRubberStampType::rsTopSecret);
  quib.EndDoc();
}

// The content objects and the canvas calls made of them: a text object,
// flowing paragraphs, rich text, a band of cells, a grid, a layer, a
// bitmap and a metafile, so that a replay runs each class's own records.
void WriteContent(TQuib& quib, TQuibCanvas& canvas) {
  quib.SetSynchronizeChannels(false);
  quib.BeginDoc();
  TQuibText& text = canvas.CreateText();
  text.Assign(TQuibVariant::UString(u"A porous layer of 50 mm on a rigid wall, in a frame of 600 by 600 mm."));
  text.Put(TRect{100, 100, 1200, 400});
  canvas.SetTextPos({100, 500});
  // One paragraph in pieces: BeginPara opens it, the Append calls add to it and EndPara supplies
  // the last piece and closes it. WritePara below does the same in a single call.
  canvas.BeginPara(u"Flow resistivity ");
  canvas.AppendPara(u"10 kPa s/m\u00b2");
  canvas.AppendTabPara(u"measured");
  canvas.AppendLinkPara(u"source", u"", u"http://example.org");
  canvas.EndPara(u".");
  canvas.WritePara(u"A second paragraph.");
  canvas.WriteRichText(u"{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 one {\\b two} three\\par}");
  // The two cells are filled in different ways, the first through a text object created inside it,
  // the second by assigning to the cell itself. Both are filled before the band is put.
  TQuibBand& band = canvas.CreateBand();
  band.CreateCell(400).CreateText().Assign(TQuibVariant::UString(u"125 Hz"));
  band.CreateCell(300).Assign(TQuibVariant::UString(u"0.45"));
  band.Put(true);
  // The grid is found by its name in every later call, so the order matters: define it, add its
  // two columns, draw it, draw row 0, then write into cells 0 and 1 of that row.
  canvas.DefineGrid(u"Octaves", TAlignment::taLeftJustify, 10);
  canvas.DefineCol(u"Octaves", 300, TAlignment::taLeftJustify, TVertAlignment::vaTop, false);
  canvas.DefineCol(u"Octaves", 300, TAlignment::taRightJustify, TVertAlignment::vaCenter, true);
  canvas.DrawGrid(u"Octaves", 100, 1500);
  canvas.DrawRow(u"Octaves", 0);
  canvas.TextToCell(u"Octaves", 0, 0, u"250 Hz");
  canvas.TextToCell(u"Octaves", 1, 0, u"0.80");
  // What is drawn between CreateLayer and Complete is the layer's content, here one filled
  // rectangle.
  TQuibLayer& layer = canvas.CreateLayer();
  layer.SetOpacity(50);
  canvas.SetBrushColor(0x0000FF);
  canvas.FillRect(TRect{100, 2000, 600, 2300});
  layer.Complete();
  platform::TBitmap pixels(4, 2, platform::TPixelFormat::pf24bit);
  // Only the upper of the two rows is set, two pixels of one colour and two of another. Stretching
  // 4 by 2 pixels to 200 by 100 enlarges both directions 50 times, so the proportions hold.
  for (int x = 0; x < 4; ++x) pixels.SetPixel(x, 0, x < 2 ? 0x0000FF : 0xFF0000, 255);
  TBitmap graphic(pixels);
  canvas.StretchDraw(700, 2000, 900, 2100, graphic);
  platform::TEmfRecorder recorder(100, 100);
  recorder.Rectangle({10, 10, 90, 90});
  recorder.TextOut(20, 40, u"Hello");
  TMetafile metafile;
  // The drawing goes through metafile bytes and is loaded from them. The image object is created
  // only after a successful load, so none is left without a picture.
  if (metafile.LoadFromBytes(recorder.Metafile().Write())) {
    TQuibVectorImage& image = canvas.CreateVectorImage();
    image.Assign(metafile);
    image.Put(TRect{1000, 2000, 1300, 2300});
  }
  quib.EndDoc();
}

// Form fields of every kind, with their options, values and actions, and
// radio buttons placed one by one, so that a replay runs the fields'
// records.
void WriteFields(TQuib& quib, TQuibCanvas& canvas) {
  quib.SetPDFVersion(TPDFVersion::vsPDF16);
  quib.BeginDoc();
  TQuibEdit& edit = canvas.CreateEditBox();
  edit.Assign(TQuibVariant::UString(u"Hall 3"));
  edit.SetRequired(true);
  edit.SetMaxLength(20);
  edit.Trigger(TControlEvent::evOnChange, TQuibAction::acJavaScript, u"check();");
  edit.Put(100, 100);
  TQuibCombo& combo = canvas.CreateComboBox();
  combo.SetAllowOutOfList(true);
  combo.Assign(TQuibVariant::UString(u"Mechel;Stinson"), TQuibVariant::Integer(1));
  combo.Put(100, 300);
  TQuibCheck& check = canvas.CreateCheckBox();
  check.Assign(TQuibVariant::Boolean(true));
  check.Put(100, 500);
  TQuibRadioGroup& group = canvas.CreateRadioGroup();
  // Three buttons in two columns leave the last row part filled. They are created before the group
  // is given its value.
  for (int i = 0; i < 3; ++i) group.CreateRadioButton();
  group.SetColCount(2);
  group.Assign(TQuibVariant::Integer(1));
  group.Put(TRect{100, 700, 1000, 1000});
  // Both fields carry the same last argument, which ties the two buttons together although each is
  // defined and placed by its own name.
  canvas.DefineField(u"g.a", TPdfFieldType::ftRadioButton, u"A", u"Choice");
  canvas.DefineField(u"g.b", TPdfFieldType::ftRadioButton, u"B", u"Choice");
  canvas.PutField(u"g.a", 100, 1200, 0, 0);
  canvas.PutField(u"g.b", 100, 1300, 0, 0);
  canvas.DefineField(u"send", TPdfFieldType::ftPushButton, u"Send", u"");
  // The action is attached by field name, so it follows the definition, and it precedes the
  // placing.
  canvas.SetAction(u"send", TControlEvent::evOnMouseUp, TQuibAction::acSubmitForm, u"http://example.org");
  canvas.PutField(u"send", 100, 1500, 0, 0);
  quib.EndDoc();
}

// A new document function is written out only once it has a row here; the array takes its size
// from the rows. File names must differ, or the later seed replaces the earlier.
const std::array Seeds = {
    TSeed{"shapes.rec", WriteShapes},
    TSeed{"text.rec", WriteText},
    TSeed{"pages.rec", WritePages},
    TSeed{"settings.rec", WriteSettings},
    TSeed{"annotations.rec", WriteAnnotations},
    TSeed{"content.rec", WriteContent},
    TSeed{"fields.rec", WriteFields},
};

}  // namespace

// Returns 2 for a wrong argument count, 1 when the engine raises its own error and 0 when the loop
// has finished.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: " << argv[0] << " FOLDER\n";
    return 2;
  }
  const fs::path folder = argv[1];
  platform::LocaleInfo info;
  info.PaperSize = 9;
  info.TempDirectory = "/tmp/";
  // The locale and user interface are installed before any component exists and stay until main
  // returns. Each scoped object is declared after what it is built from, so it is destroyed first.
  const platform::ScopedLocale locale(info);
  platform::HeadlessUi ui("Dezozoro");
  const platform::ScopedUi installed(ui);
  QuibEnvironment().LibraryPath = DZ_FUZZ_COMPANION_DIR;
  RegisterContentClasses();
  try {
    // Creates missing parent folders too, and an existing folder is no error, so the program can
    // be run again on the same one.
    fs::create_directories(folder);
    for (const TSeed& seed : Seeds) {
      // The stream is declared before the component because it must outlive it. Both are new for
      // each seed, so nothing carries over from the last document.
      std::ostringstream pdf;
      fuzzing::TMemoryPdfQuib quib(pdf);
      quib.CreateRecorder();
      seed.Write(quib, quib.Canvas());
      // The code is saved with nothing added, because the play target passes its whole input to
      // the player as code.
      const auto code = quib.Recorder()->Code();
      // Binary mode keeps newline bytes untranslated, and opening truncates a file from an earlier
      // run. The temporary stream closes at the end of the statement.
      std::ofstream(folder / seed.FileName, std::ios::binary)
          .write(reinterpret_cast<const char*>(code.data()), static_cast<std::streamsize>(code.size()));
      std::cout << (folder / seed.FileName).string() << ": " << code.size() << " bytes\n";
    }
  } catch (const EQuibError& error) {
    // An error ends the whole run: seeds already written stay in the folder and the remaining ones
    // are not made.
    std::cerr << error.what() << "\n";
    return 1;
  }
  return 0;
}
