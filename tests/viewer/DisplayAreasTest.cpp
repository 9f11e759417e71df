// The clickable areas of a shown page: a link found under the pointer and
// followed (through OnHyperlink), a note's area with its icon and hint, an
// attachment opened by a click, a media clip's data written out for the
// player, and a bitmap the module lacks.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <vector>

#include "docengine/content/annotations/Attachment.h"
#include "docengine/content/annotations/MediaClip.h"
#include "docengine/content/annotations/Note.h"
#include "docengine/viewer/DisplayPage.h"
#include "docengine/viewer/ViewerBitmaps.h"
#include "tests/platform/support/ScopedHandler.h"
#include "tests/viewer/DisplayTestSupport.h"

namespace quib::testing {
namespace {

using platform::testing::ScopedHandler;

// The centre of an area in paint-box pixels.
QPoint Centre(const TDisplayActiveArea& aArea) {
  // The edges count as part of the area, so the halved sums, rounded to whole pixels, still land
  // inside it.
  const platform::TPixelRect rect = aArea.PhysicalActiveRect();
  return {(rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2};
}

TEST_F(DisplayTest, ALinkToPageThreeShowsPageThree) {
  // The link is drawn on page 1 because that is the page shown once the document is produced, and
  // ActiveAreas is read from the shown page.
  Produce(4, [&](int page) {
    if (page == 1) Canvas().SetLink(72, 300, 272, 330, u"{contents}page 3");
  });
  const auto& areas = Display().CurrentPage()->ActiveAreas();
  ASSERT_EQ(areas.size(), 1U);
  const TDisplayActiveArea& link = *areas.front();
  // The part in braces is split off as the link's ID, and what follows it is the target:
  // "{contents}page 3" gives "contents" and "page 3".
  EXPECT_EQ(link.LinkID(), u"contents");
  EXPECT_EQ(link.Link(), u"page 3");
  const QPoint centre = Centre(link);
  ASSERT_EQ(Display().FindArea(centre.x(), centre.y()), &link);
  const platform::TPixelRect rect = link.PhysicalActiveRect();
  // Edges belong to the area; a pixel beyond does not.
  EXPECT_EQ(Display().FindArea(rect.Right, rect.Bottom), &link);
  // One pixel past the right edge finds nothing, which pins the inclusive edge from both sides.
  EXPECT_EQ(Display().FindArea(rect.Right + 1, rect.Bottom), nullptr);

  // Declared before the handler that writes to it, so it is still there when the handler is taken
  // off at the end of the test.
  std::string seenID;
  const ScopedHandler linkHeard(
      tovrel.OnHyperlink, [&](TTovrel&, const TRect&, const std::string& aLinkID, std::string&) { seenID = aLinkID; });
  // The handler hears the ID and leaves the target alone, so the click goes on to page 3. Finding
  // the area again by its centre takes the same path as a real click.
  Display().FindArea(centre.x(), centre.y())->DoOnClick();
  EXPECT_EQ(seenID, "contents");
  EXPECT_EQ(Display().DisplayPageNumber(), 3);
}

TEST_F(DisplayTest, TheProgramMayRedirectOrDropALink) {
  Produce(4, [&](int page) {
    if (page == 1) Canvas().SetLink(72, 300, 272, 330, u"page 3");
  });
  TDisplayActiveArea& link = *Display().CurrentPage()->ActiveAreas().front();
  // The target is passed by reference, and what the handler leaves in it is what gets followed:
  // "page 3" becomes "PAGE 4". The capitals show that the case of the word does not matter.
  tovrel.OnHyperlink = [](TTovrel&, const TRect&, const std::string&, std::string& aLink) { aLink = "PAGE 4"; };
  link.DoOnClick();
  EXPECT_EQ(Display().DisplayPageNumber(), 4);
  // Back to page 1 first, so that a dropped link can be told from one that was followed to page 3
  // or page 4. The area is used again after these page changes, so it has to survive them.
  Display().SetDisplayPageNumber(1);
  // An emptied target means the click does nothing.
  tovrel.OnHyperlink = [](TTovrel&, const TRect&, const std::string&, std::string& aLink) { aLink.clear(); };
  link.DoOnClick();
  EXPECT_EQ(Display().DisplayPageNumber(), 1);
}

TEST_F(DisplayTest, ANoteShowsItsIconAndItsHint) {
  Produce(1, [&](int) {
    TQuibNote& note = Canvas().CreateNote();
    note.Assign(TQuibVariant::UString(u"Check the ceiling height"));
    note.SetIcon(TNoteIcon::icComment);
    note.SetTitle(u"Site visit");
    note.Put(300, 300);
  });
  const auto& areas = Display().CurrentPage()->ActiveAreas();
  ASSERT_EQ(areas.size(), 1U);
  // The page holds its areas by their base type and keeps owning them; the cast both checks the
  // kind of area and gives access to the note's own values.
  const auto* note = dynamic_cast<const TNoteArea*>(areas.front().get());
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->Text(), u"Check the ceiling height");
  // A note's hint is its text, not its title, unlike the attachment further down, whose hint is
  // the title.
  EXPECT_EQ(note->Hint(), u"Check the ceiling height");
  EXPECT_EQ(note->Title(), u"Site visit");
  EXPECT_EQ(note->Icon(), TNoteIcon::icComment);
  EXPECT_TRUE(ui.messages.empty());

  // The icon and its clickable rectangle must shrink together: 32 pixels at scale 1, 32 * 0.5 = 16
  // at half scale. If just one of them followed the scale, clicks would miss the drawn icon.
  Display().SetScale(1);
  EXPECT_EQ(note->Image().width(), 32);
  platform::TPixelRect rect = note->PhysicalActiveRect();
  EXPECT_EQ(rect.Right - rect.Left, 32);
  EXPECT_EQ(rect.Bottom - rect.Top, 32);
  Display().SetScale(0.5);
  EXPECT_EQ(note->Image().width(), 16);
  // The rectangle is a copy taken at the earlier scale, so it has to be fetched again.
  rect = note->PhysicalActiveRect();
  EXPECT_EQ(rect.Right - rect.Left, 16);
}

TEST_F(DisplayTest, AnAttachmentShowsItsIconAndOpensWhenClicked) {
  const fs::path source = File("measurements.csv");
  // The stream is a temporary that closes at the end of this statement, so the whole file is on
  // disk before the page refers to it.
  std::ofstream(source) << "f;alpha\n500;0.62\n";
  Produce(1, [&](int) {
    TQuibAttachment& attachment = Canvas().CreateAttachment();
    attachment.Assign(TQuibVariant::UString(source.u16string()));
    attachment.SetTitle(u"Raw data");
    attachment.SetIcon(TAttachmentIcon::icPushPin);
    attachment.Put(300, 300);
  });
  const auto& areas = Display().CurrentPage()->ActiveAreas();
  ASSERT_EQ(areas.size(), 1U);
  auto* attachment = dynamic_cast<TAttachmentArea*>(areas.front().get());
  ASSERT_NE(attachment, nullptr);
  EXPECT_EQ(attachment->Hint(), u"Raw data");
  EXPECT_EQ(attachment->Icon(), TAttachmentIcon::icPushPin);
  Display().SetScale(1);
  EXPECT_EQ(attachment->Image().width(), 32);
  EXPECT_TRUE(ui.messages.empty());

  // The click hands a file to the desktop, recorded in shell.opened. Its last name part and its
  // bytes must match the source; which folder it lies in is left open.
  attachment->DoOnClick();
  ASSERT_EQ(shell.opened.size(), 1U);
  EXPECT_EQ(fs::path(shell.opened[0]).filename(), "measurements.csv");
  EXPECT_EQ(TestFolder::ReadBytes(shell.opened[0]), "f;alpha\n500;0.62\n");
}

TEST_F(DisplayTest, AMediaClipIsWrittenOnceToATemporaryFileOfTheComponent) {
  const fs::path source = File("clip.png");
  // The first byte is outside ASCII, so a text conversion anywhere on the way would show up in the
  // comparison below.
  const std::string bytes = "\x89PNG not really a picture, but the clip's bytes";
  std::ofstream(source, std::ios::binary) << bytes;
  // Occupies the first name the component would choose, so the clip has to move on to the next
  // number without overwriting this file.
  std::ofstream(File("Video1.png")) << "taken";
  Produce(1, [&](int) {
    TQuibMediaClip& clip = Canvas().CreateMediaClip();
    clip.Assign(TQuibVariant::UString(source.u16string()));
    clip.SetShowControls(true);
    clip.Put(TRect{100, 300, 400, 525});
  });
  const auto& areas = Display().CurrentPage()->ActiveAreas();
  ASSERT_EQ(areas.size(), 1U);
  auto* clip = dynamic_cast<TQuibMediaclipArea*>(areas.front().get());
  ASSERT_NE(clip, nullptr);
  EXPECT_TRUE(clip->ShowControls());

  // The data is written when it is asked for: Video1.png is taken, so the name becomes Video2.png,
  // with the extension of the source kept.
  const std::string written = clip->LoadMediafile();
  EXPECT_EQ(written, File("Video2.png").string());
  EXPECT_EQ(TestFolder::ReadBytes(written), bytes);
  // A second call returns the name of the file already written. Writing again would find
  // Video2.png taken as well and need another name.
  EXPECT_EQ(clip->LoadMediafile(), written);
  EXPECT_EQ(TestFolder::ReadBytes(File("Video1.png")), "taken");
  // The component removes it when it goes.
  const std::vector<std::string>& temporary = tovrel.TempFiles().Names();
  EXPECT_NE(std::find(temporary.begin(), temporary.end(), written), temporary.end());
}

TEST_F(DisplayTest, AMissingBitmapWarnsAndStaysEmpty) {
  // A missing bitmap gives a null picture and one message rather than an exception, so a caller
  // has to cope with an empty image.
  EXPECT_TRUE(LoadViewerBitmap("TOVREL_NOTE_UNKNOWN_16").isNull());
  ASSERT_EQ(ui.messages.size(), 1U);
  EXPECT_NE(ui.messages[0].Text.find("023"), std::string::npos) << ui.messages[0].Text;
  EXPECT_NE(ui.messages[0].Text.find("Tovrel.res"), std::string::npos) << ui.messages[0].Text;
  // A lower-case name that does exist loads, so the null result above comes from the name and not
  // from the bitmaps being out of reach.
  EXPECT_FALSE(LoadViewerBitmap("tovrel_attach_paperclip_32").isNull());
}

}  // namespace
}  // namespace quib::testing
