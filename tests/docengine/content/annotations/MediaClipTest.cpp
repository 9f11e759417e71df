// Media clips: the driver and MIME type each extension gives, the screen
// annotation with its media clip data, play and screen parameters,
// rendition and action as written, the settings' ranges, the compression
// of the clip's file, and the replay onto another component; files checked
// with qpdf, both renderers and pdfdetach.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "docengine/content/canvas/ContentClasses.h"
#include "docengine/content/annotations/MediaClip.h"
#include "docengine/core/recording/QuibDocument.h"
#include "docengine/core/text/AnsiText.h"
#include "tests/docengine/support/PdfContentTestSupport.h"
#include "tests/docengine/support/RaisedError.h"

namespace quib::testing {
namespace {

using TStatus = TQuibVisualObjectStatus;

// The objects a clip wrote, as the file holds them.
struct TClipObjects {
  // ScreenParams stays empty when the rendition names no screen parameters; the screen parameter
  // test relies on that to tell a missing object from a written one.
  std::string Annotation, Action, Rendition, ClipData, PlayParams, ScreenParams;
};

// The fixture holds a writer of input files, a maker of clips and a reader that follows a clip's
// objects through the finished file.
class MediaClipTest : public PdfContentTest {
 protected:
  MediaClipTest() {
    // The content classes are registered before a test opens its first document, since the clips
    // are made by the document's own factory method.
    RegisterContentClasses();
    // Clips need PDF 1.5: under 1.4 CreateMediaClip raises error 51, as the settings test checks
    // at its end.
    quib.SetPDFVersion(TPDFVersion::vsPDF15);
  }
  fs::path WriteFile(const std::string& aName, const std::string& aBytes) {
    const fs::path path = Dir() / aName;
    // Binary mode keeps the bytes as given on platforms that translate line ends. The stream is a
    // temporary, so it is flushed and closed at the end of this statement and the file is complete
    // when its path is returned.
    std::ofstream(path, std::ios::binary) << aBytes;
    return path;
  }
  // Makes a clip in the open document and gives it the file by name. The kind of file is judged in
  // here, before any put: a .txt file raises error 70 out of this call.
  TQuibMediaClip& Clip(const fs::path& aFile) {
    TQuibMediaClip& clip = Pdf().CreateMediaClip();
    clip.Assign(TQuibVariant::UString(Utf8ToUnicode(aFile.string())));
    return clip;
  }
  // Follows the references down from the annotation: its /AA entry leads to the action, /R to the
  // rendition, and /C, /P and /SP from there to the clip data, play and screen parameters. The
  // clip must have been put and the document closed, because the start is the object number its
  // driver was given and the text searched is the finished file.
  static TClipObjects ObjectsOf(const std::string& aFile, const TQuibMediaClip& aClip) {
    TClipObjects o;
    o.Annotation = ObjectText(aFile, aClip.Driver()->InteractiveObjNo());
    o.Action = ObjectText(aFile, ReferenceAfter(o.Annotation, "/AA<</U "));
    o.Rendition = ObjectText(aFile, ReferenceAfter(o.Action, "/R "));
    // The space belongs to the key, so that a longer name beginning with the same letter, such as
    // /CT, is not taken for it.
    o.ClipData = ObjectText(aFile, ReferenceAfter(o.Rendition, "/C "));
    o.PlayParams = ObjectText(aFile, ReferenceAfter(o.Rendition, "/P "));
    // The one optional link of the chain: ReferenceAfter gives 0 when the key is missing, and
    // there is then no object to read.
    const int screen = ReferenceAfter(o.Rendition, "/SP ");
    if (screen != 0) o.ScreenParams = ObjectText(aFile, screen);
    return o;
  }
};

TEST_F(MediaClipTest, EachExtensionGivesItsDriverAndMimeType) {
  struct TCase {
    const char* File;
    const TQuibVisualObjectDriverClass* Driver;
    const char* MimeType;
  };
  // Two kinds of clip come with upper case extensions, .MOV and .JPE, so the lookup has to ignore
  // case. The file contents are the same few bytes throughout, which leaves the extension as the
  // only thing that tells the cases apart.
  const TCase cases[] = {
      {"movie.divx", &TQuibMediaClipDriver_Video::ClassInfo, "video/divx"},
      {"clip.MOV", &TQuibMediaClipDriver_Video::ClassInfo, "video/quicktime"},
      {"song.au", &TQuibMediaClipDriver_Sound::ClassInfo, "audio/basic"},
      {"tone.aif", &TQuibMediaClipDriver_Sound::ClassInfo, "audio/aiff"},
      {"picture.JPE", &TQuibMediaClipDriver_Image::ClassInfo, "image/jpeg"},
      {"scan.tiff", &TQuibMediaClipDriver_Image::ClassInfo, "image/tif"},
  };
  Open();
  // The clips are 60 high and start 70 apart, so the six run from 50 down to 460 and fit one page
  // without touching.
  std::int32_t y = 50;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.File);
    TQuibMediaClip& clip = Clip(WriteFile(c.File, "media bytes"));
    // The driver exists as soon as the file is assigned. The check stops the test here, since the
    // next lines dereference it.
    ASSERT_NE(clip.Driver(), nullptr);
    EXPECT_EQ(&clip.Driver()->Class(), c.Driver);
    EXPECT_EQ(clip.Put(TRect{50, y, 130, y + 60}), TStatus::stOk);
    EXPECT_EQ(clip.Driver()->MimeType(), c.MimeType);
    y += 70;
  }
  // Neither media nor a kind any other class takes.
  EXPECT_EQ(ErrorOf([&] { Clip(WriteFile("notes.txt", "text")); }), 70);
  // The refused text file must not spoil the document, which still closes and validates with its
  // six clips.
  const std::string file = Close();
  ExpectValidPdf(Save(file));
}

TEST_F(MediaClipTest, ThePlayParametersFollowTheSettings) {
  const fs::path video = WriteFile("hall.avi", "not really a video");
  struct TCase {
    const char* Name;
    std::function<void(TQuibMediaClip&)> SetUp;
    // Both lists hold pieces of text looked for in the play parameters object; an empty list
    // checks nothing.
    std::vector<std::string> Present, Absent;
  };
  // A setting equal to the PDF default is left out of the dictionary: volume 100 drops /V, one
  // play drops /RC and hidden controls drop /C. A new clip is at volume 0, so it does write /V 0.
  // Opening without starting gives /A false and also /C true, although nobody asked for controls;
  // starting as well removes both.
  const std::vector<TCase> cases = {
      {"as made", [](TQuibMediaClip&) {}, {"/BE<<\n/F 0\n/V 0\n>>"}, {"/A ", "/C ", "/D<<", "/RC "}},
      {"full volume", [](TQuibMediaClip& c) { c.SetVolume(100); }, {}, {"/V "}},
      {"the whole clip", [](TQuibMediaClip& c) { c.SetDuration(-1); }, {"/D<</Type/MediaDuration/S/F>>"}, {}},
      {"30 seconds, three times",
       [](TQuibMediaClip& c) {
         // A positive duration becomes a time span in seconds, here /V 30. The value -1 stands for
         // the whole clip and writes /S/F, and the initial 0 writes no /D at all.
         c.SetDuration(30);
         c.SetRepeatCount(3);
       },
       {"/D<</Type/MediaDuration/S/T/T<</S/S/V 30>>>>", "/RC 3"},
       {}},
      {"controls", [](TQuibMediaClip& c) { c.SetShowControls(true); }, {"/C true"}, {"/A false"}},
      {"opened, not started", [](TQuibMediaClip& c) { c.SetAutoOpen(true); }, {"/A false", "/C true"}, {}},
      {"opened and started",
       [](TQuibMediaClip& c) {
         c.SetAutoOpen(true);
         c.SetAutoStart(true);
       },
       {},
       {"/A false", "/C true"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Open();
    TQuibMediaClip& clip = Clip(video);
    // The settings are made before the put, and the parameters are looked up in the file that
    // results.
    c.SetUp(clip);
    clip.Put(TRect{100, 100, 300, 250});
    const std::string file = Close();
    // The clip is still read after Close, for its driver's object number here and for its two
    // flags below.
    const TClipObjects objects = ObjectsOf(file, clip);
    EXPECT_NE(objects.PlayParams.find("/Type/MediaPlayParams"), std::string::npos) << objects.PlayParams;
    for (const std::string& entry : c.Present) EXPECT_NE(objects.PlayParams.find(entry), std::string::npos) << entry;
    for (const std::string& entry : c.Absent) EXPECT_EQ(objects.PlayParams.find(entry), std::string::npos) << entry;
    // A clip that opens or starts with its page is played when the page shows.
    EXPECT_EQ(objects.Annotation.find("/PV ") != std::string::npos, clip.AutoOpen() || clip.AutoStart());
  }
}

TEST_F(MediaClipTest, ScreenParametersOnlyOutOfPlaceOrOverABackground) {
  const fs::path video = WriteFile("hall.mp4", "not really a video");
  struct TCase {
    const char* Name;
    TMediaDisplayMode Mode;
    bool Background;
    std::vector<std::string> Present;  // empty: no screen parameters at all
  };
  // Display modes map to /W: 0 floating, 1 full screen, 2 hidden, 3 in place. In place without a
  // background is what a viewer does by default, so that case writes no dictionary, while a
  // background alone is enough to have one written with /W 3.
  const TCase cases[] = {
      {"in place, clear", TMediaDisplayMode::mdInPlace, false, {}},
      {"floating window", TMediaDisplayMode::mdFloatingWindow, false, {"/W 0", "/F<</D[640 480]/R 1>>"}},
      {"full screen on red", TMediaDisplayMode::mdFullScreen, true, {"/W 1", "/B[1 0 0]"}},
      {"hidden", TMediaDisplayMode::mdHidden, false, {"/W 2"}},
      {"in place on red", TMediaDisplayMode::mdInPlace, true, {"/W 3", "/B[1 0 0]"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Open();
    TQuibMediaClip& clip = Clip(video);
    clip.SetDisplayMode(c.Mode);
    // Red sits in the low byte of the colour, so 0x0000FF becomes /B[1 0 0]. It is set in the
    // clear cases too, which shows that the brush style decides about the background and not the
    // colour.
    clip.SetBrushColor(0x0000FF);
    clip.SetBrushStyle(c.Background ? platform::TBrushStyle::bsSolid : platform::TBrushStyle::bsClear);
    clip.Put(TRect{100, 100, 300, 250});
    const std::string file = Close();
    const TClipObjects objects = ObjectsOf(file, clip);
    // The empty text alone would only say that ObjectsOf found no reference, so the key is looked
    // for in the rendition as well.
    if (c.Present.empty()) {
      EXPECT_TRUE(objects.ScreenParams.empty()) << objects.ScreenParams;
      EXPECT_EQ(objects.Rendition.find("/SP "), std::string::npos) << objects.Rendition;
    } else {
      EXPECT_NE(objects.ScreenParams.find("/Type/MediaScreenParams"), std::string::npos) << objects.ScreenParams;
      for (const std::string& entry : c.Present) {
        EXPECT_NE(objects.ScreenParams.find(entry), std::string::npos) << entry << "\n" << objects.ScreenParams;
      }
    }
    // The window size belongs to the floating mode; the other modes must not carry it even when
    // they write screen parameters.
    EXPECT_EQ(objects.ScreenParams.find("/F<<") != std::string::npos, c.Mode == TMediaDisplayMode::mdFloatingWindow);
  }
}

TEST_F(MediaClipTest, APageWithAClipIsSoundAndItsFileComesBackAsItWas) {
  // Four thousand equal bytes would shrink under a compressing filter, so the missing /Filter at
  // the end shows that none was tried on them.
  const std::string bytes(4000, 'v');
  const fs::path video = WriteFile("hall.mpg", bytes);
  Open();
  TQuibMediaClip& clip = Clip(video);
  clip.SetTitle(u"Reverberation in the hall");
  clip.SetShowControls(true);
  EXPECT_EQ(clip.Put(TRect{100, 100, 500, 400}), TStatus::stOk);
  // The largest 4:3 rectangle, aligned to the left and top.
  EXPECT_EQ(clip.ClientRect(), (TRect{100, 100, 500, 400}));
  const std::string written = Close();
  const fs::path file = Save(written);
  ExpectValidPdf(file);
  const TClipObjects objects = ObjectsOf(written, clip);
  EXPECT_NE(objects.Annotation.find("/Subtype/Screen"), std::string::npos) << objects.Annotation;
  // PDF counts from the bottom of the 800 point page: the top at 100 becomes 700 and the bottom at
  // 400 stays 400.
  EXPECT_NE(objects.Annotation.find("/Rect[100 700 500 400]"), std::string::npos) << objects.Annotation;
  EXPECT_NE(objects.Annotation.find("/P " + std::to_string(Pdf().PageObjNos()[0]) + " 0 R"), std::string::npos)
      << objects.Annotation;
  EXPECT_NE(objects.Action.find("/S/Rendition"), std::string::npos) << objects.Action;
  // The action points back to the annotation that triggers it, which closes the circle ObjectsOf
  // walked down.
  EXPECT_NE(objects.Action.find("/AN " + std::to_string(clip.Driver()->InteractiveObjNo()) + " 0 R"),
            std::string::npos);
  EXPECT_NE(objects.Action.find("/OP 4"), std::string::npos) << objects.Action;
  EXPECT_NE(objects.ClipData.find("/CT(video/mpeg)"), std::string::npos) << objects.ClipData;
  // The alternate text as a language (any) and text pair.
  EXPECT_NE(objects.ClipData.find("/Alt[()(Reverberation in the hall)]"), std::string::npos) << objects.ClipData;
  EXPECT_NE(objects.ClipData.find("/P<</TF(TEMPACCESS)>>"), std::string::npos) << objects.ClipData;
  const fs::path folder = Dir() / "detached";
  // The folder is made first so that pdfdetach has a place to write to.
  fs::create_directories(folder);
  const ToolResult saved = RunTool("pdfdetach -saveall -o " + Quoted(folder) + " " + Quoted(file));
  EXPECT_EQ(saved.Status, 0) << saved.Output;
  // The attachment comes out under the bare file name, without the folder it was read from.
  EXPECT_EQ(FileBytes(folder / "hall.mpg"), bytes);
  // Under normal compression a clip's file is stored as it is.
  const std::string stream = ObjectText(written, ReferenceAfter(ObjectText(written, ReferenceAfter(objects.ClipData, "/D ")), "/F "));
  EXPECT_EQ(stream.find("/Filter"), std::string::npos) << stream;
}

TEST_F(MediaClipTest, SettingsOutOfRangeAreRefusedNamingThemAndOlderVersionsRefuseClips) {
  Open();
  TQuibMediaClip& clip = Clip(WriteFile("song.mp3", "sound"));
  struct TCase {
    const char* Property;
    std::function<void()> Set;
  };
  // The values lie just outside the ranges. Duration stops at -1, which means the whole clip,
  // RepeatCount at 0, which the replay test uses, and Volume at 0 and 100.
  const TCase cases[] = {
      {"Duration", [&] { clip.SetDuration(-2); }},
      {"RepeatCount", [&] { clip.SetRepeatCount(-1); }},
      {"Volume", [&] { clip.SetVolume(101); }},
      {"Volume", [&] { clip.SetVolume(-1); }},
  };
  for (const TCase& c : cases) {
    // A fresh string for each case, so that the name left by one Volume case cannot satisfy the
    // next.
    std::string param;
    EXPECT_EQ(ErrorOf(c.Set, &param), 42) << c.Property;
    EXPECT_EQ(param, c.Property);
  }
  // A refused value leaves the setting as it was, here at what a new clip starts with.
  EXPECT_EQ(clip.Duration(), 0);
  EXPECT_EQ(clip.RepeatCount(), 1);
  EXPECT_EQ(clip.Volume(), 0);
  EXPECT_EQ(ErrorOf([&] { clip.Compress(TCompressionScheme::csLZW, 0); }), 73);
  Close();
  // The version is changed between two documents, while none is open.
  quib.SetPDFVersion(TPDFVersion::vsPDF14);
  Open();
  EXPECT_EQ(ErrorOf([&] { Pdf().CreateMediaClip(); }), 51);
  Close();
}

TEST_F(MediaClipTest, AReplayOntoAnotherComponentPlaysTheSameClip) {
  const std::string bytes(3000, 'w');
  const fs::path sound = WriteFile("tone.wav", bytes);
  // The recorder is in place before the document opens, so the recorded code covers the document
  // from its start.
  quib.CreateRecorder();
  quib.SetCompressionPolicy(TCompressionPolicy::cpHigh);
  Open();
  TQuibMediaClip& clip = Clip(sound);
  // The settings differ from those of a new clip, so one lost in the replay would show in the
  // parameters compared below.
  clip.SetVolume(80);
  clip.SetDuration(12);
  clip.SetRepeatCount(0);
  clip.SetDisplayMode(TMediaDisplayMode::mdFloatingWindow);
  clip.SetAutoStart(true);
  clip.SetShowControls(true);
  clip.Put(TRect{100, 100, 300, 250});
  const std::string original = Close();
  const TClipObjects before = ObjectsOf(original, clip);
  const auto code = quib.Recorder()->Code();
  const std::vector<std::byte> recorded(code.begin(), code.end());
  // With the file gone from the disk, the replay can get the clip's bytes only from the recorded
  // code.
  fs::remove(sound);

  PdfQuib other;
  other.SetPDFVersion(TPDFVersion::vsPDF15);
  std::ostringstream out;
  other.SetOutStream(&out);
  TQuibDocument player(&quib);
  player.AssignCode(recorded);
  player.Play(other, 1, std::numeric_limits<std::int32_t>::max(), true, false, true, true);
  other.FreePlayer();
  const std::string replayed = out.str();
  const fs::path file = Save(replayed, "replayed.pdf");
  ExpectValidPdf(file);
  // The same parameters, the same embedded bytes.
  const std::size_t playAt = replayed.find("/Type/MediaPlayParams");
  // Stops here if nothing was found, since substr at npos would throw.
  ASSERT_NE(playAt, std::string::npos);
  // The comparison runs from the type key to endobj and so leaves out the object's number, which
  // may differ between the two files.
  EXPECT_EQ(replayed.substr(playAt, replayed.find("endobj", playAt) - playAt),
            before.PlayParams.substr(before.PlayParams.find("/Type/MediaPlayParams"),
                                     before.PlayParams.find("endobj") - before.PlayParams.find("/Type/MediaPlayParams")));
  EXPECT_NE(replayed.find("/W 0"), std::string::npos);
  EXPECT_NE(replayed.find("/CT(audio/wav)"), std::string::npos);
  const fs::path folder = Dir() / "detached";
  fs::create_directories(folder);
  EXPECT_EQ(RunTool("pdfdetach -saveall -o " + Quoted(folder) + " " + Quoted(file)).Status, 0);
  EXPECT_EQ(FileBytes(folder / "tone.wav"), bytes);
}

}  // namespace
}  // namespace quib::testing
