// The headless clipboard: each item put replaces what it held, the formats
// it answers follow, and the process's current clipboard is the one
// installed last, the headless one of the process before and after.

#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/Clipboard.h"

namespace platform {
namespace {

using enum TClipboardFormat;

TBitmap Pixels() {
  TBitmap bitmap(3, 2, TPixelFormat::pf32bit);
  bitmap.SetPixel(1, 1, 0x336699, 128);
  return bitmap;
}

TEST(HeadlessClipboardTest, EachItemReplacesWhatTheClipboardHeld) {
  HeadlessClipboard clipboard;
  const std::vector<std::uint8_t> metafile{1, 0, 0, 0, 9};
  struct Held {
    bool text;
    bool bitmap;
    bool metafile;
  };
  const auto expectHolds = [&](Held held) {
    EXPECT_EQ(clipboard.HasFormat(Text), held.text);
    EXPECT_EQ(clipboard.Text().has_value(), held.text);
    EXPECT_EQ(clipboard.HasFormat(Bitmap), held.bitmap);
    EXPECT_EQ(clipboard.Bitmap().has_value(), held.bitmap);
    EXPECT_EQ(clipboard.HasFormat(MetafilePicture), held.metafile);
    EXPECT_EQ(clipboard.Metafile().has_value(), held.metafile);
  };
  expectHolds({false, false, false});
  clipboard.SetText(u"50 Hz\r\n0.35");
  expectHolds({true, false, false});
  EXPECT_EQ(clipboard.Text(), u"50 Hz\r\n0.35");
  clipboard.SetBitmap(Pixels());
  expectHolds({false, true, false});
  EXPECT_EQ(clipboard.Bitmap(), Pixels());
  clipboard.SetMetafile(metafile);
  expectHolds({false, false, true});
  EXPECT_EQ(clipboard.Metafile(), metafile);
  clipboard.Clear();
  expectHolds({false, false, false});
}

TEST(HeadlessClipboardTest, TheCurrentClipboardIsTheOneInstalled) {
  Clipboard& process = CurrentClipboard();
  process.SetText(u"kept");
  {
    HeadlessClipboard own;
    const ScopedClipboard installed(own);
    EXPECT_EQ(&CurrentClipboard(), &own);
    EXPECT_FALSE(CurrentClipboard().Text().has_value());
    CurrentClipboard().SetText(u"own");
  }
  EXPECT_EQ(&CurrentClipboard(), &process);
  EXPECT_EQ(CurrentClipboard().Text(), u"kept");
  process.Clear();
}

}  // namespace
}  // namespace platform
