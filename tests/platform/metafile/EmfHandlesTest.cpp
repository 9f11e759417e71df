// Metafile handles: a handle gives a metafile of its own equal to the one
// it was made of until it is deleted, and never stands for a bitmap or an
// icon, nor a bitmap's handle for a metafile.

#include <gtest/gtest.h>

#include "platform/metafile/EmfHandles.h"
#include "platform/metafile/EmfRecorder.h"

namespace platform {
namespace {

TEST(EmfHandlesTest, AHandleGivesItsMetafileOnlyAsAMetafileUntilDeleted) {
  TEmfRecorder recorder(30, 10);
  recorder.Rectangle({1, 1, 20, 8});
  const TEmfMetafile metafile = recorder.Metafile();
  const TGraphicHandle handle = CreateMetafileHandle(metafile);
  ASSERT_NE(handle, 0);
  const std::optional<TEmfMetafile> given = MetafileOfHandle(handle);
  ASSERT_TRUE(given.has_value());
  EXPECT_EQ(given->Write(), metafile.Write());
  EXPECT_FALSE(GraphicOfHandle(handle, TGraphicHandleKind::Bitmap).has_value());
  EXPECT_EQ(GraphicOfHandle(handle, TGraphicHandleKind::Metafile), metafile.Write());

  const std::vector<std::uint8_t> bmp = TBitmap(2, 2, TPixelFormat::pf24bit).ToBmp();
  const TGraphicHandle bitmap = CreateGraphicHandle(TGraphicHandleKind::Bitmap, bmp);
  EXPECT_FALSE(MetafileOfHandle(bitmap).has_value());
  EXPECT_FALSE(MetafileOfHandle(0).has_value());

  EXPECT_TRUE(DeleteGraphicHandle(handle));
  EXPECT_FALSE(MetafileOfHandle(handle).has_value());
  EXPECT_TRUE(DeleteGraphicHandle(bitmap));
}

}  // namespace
}  // namespace platform
