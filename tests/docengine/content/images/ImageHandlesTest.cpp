// Images whose source is a platform graphic handle: a bitmap or an icon
// handle finds its driver when the image class is asked directly (never
// while the canvas probes a bare value), loads a copy of the handle's
// graphic, and a value that is no live handle is refused with "070".

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "docengine/content/canvas/ContentClasses.h"
#include "docengine/content/images/Image.h"
#include "docengine/content/images/ImageDrivers.h"
#include "docengine/content/images/ImageResources.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/objects/QuibGraphics.h"
#include "platform/graphics/GraphicHandles.h"
#include "tests/docengine/content/images/ImagePageTestSupport.h"
#include "tests/docengine/support/PdfRenderSupport.h"

namespace quib::testing {
namespace {

using TStatus = TQuibVisualObjectStatus;
using platform::TGraphicHandleKind;

constexpr platform::TColor Red = 0x0000FF;
constexpr platform::TColor Blue = 0xFF0000;

void PutU16(std::vector<std::uint8_t>& bytes, std::uint32_t v) {
  for (int i = 0; i < 2; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void PutU32(std::vector<std::uint8_t>& bytes, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// An icon file of one 32-bit image of 4 by 4, all blue and opaque.
std::vector<std::uint8_t> BlueIcon() {
  std::vector<std::uint8_t> image;
  PutU32(image, 40);
  PutU32(image, 4);
  PutU32(image, 8);  // colours and mask, one above the other
  PutU16(image, 1);
  PutU16(image, 32);
  for (int i = 0; i < 6; ++i) PutU32(image, 0);
  for (int pixel = 0; pixel < 16; ++pixel) PutU32(image, 0xFF0000FF);  // blue, green, red, alpha
  for (int row = 0; row < 4; ++row) PutU32(image, 0);                    // mask: every pixel shown
  std::vector<std::uint8_t> file;
  PutU16(file, 0);
  PutU16(file, 1);
  PutU16(file, 1);
  file.insert(file.end(), {4, 4, 0, 0});
  PutU16(file, 1);
  PutU16(file, 32);
  PutU32(file, static_cast<std::uint32_t>(image.size()));
  PutU32(file, 6 + 16);
  file.insert(file.end(), image.begin(), image.end());
  return file;
}

class ImageHandlesTest : public ImagePageTest {
 protected:
  ImageHandlesTest() { quib.SetSmartStretchDraw(false); }
};

TEST(GraphicHandlesTest, AHandleGivesItsGraphicOfItsKindUntilItIsDeleted) {
  const std::vector<std::uint8_t> bytes{1, 2, 3};
  const platform::TGraphicHandle bitmap = platform::CreateGraphicHandle(TGraphicHandleKind::Bitmap, bytes);
  const platform::TGraphicHandle icon = platform::CreateGraphicHandle(TGraphicHandleKind::Icon, bytes);
  EXPECT_NE(bitmap, 0);
  EXPECT_NE(icon, bitmap);
  EXPECT_EQ(platform::GraphicOfHandle(bitmap, TGraphicHandleKind::Bitmap), bytes);
  EXPECT_FALSE(platform::GraphicOfHandle(bitmap, TGraphicHandleKind::Icon).has_value());
  EXPECT_FALSE(platform::GraphicOfHandle(0, TGraphicHandleKind::Bitmap).has_value());
  EXPECT_TRUE(platform::DeleteGraphicHandle(bitmap));
  EXPECT_FALSE(platform::DeleteGraphicHandle(bitmap));
  EXPECT_FALSE(platform::GraphicOfHandle(bitmap, TGraphicHandleKind::Bitmap).has_value());
  // A new handle is never an old one again.
  const platform::TGraphicHandle next = platform::CreateGraphicHandle(TGraphicHandleKind::Bitmap, bytes);
  EXPECT_NE(next, bitmap);
  EXPECT_TRUE(platform::DeleteGraphicHandle(next));
  EXPECT_TRUE(platform::DeleteGraphicHandle(icon));
}

TEST_F(ImageHandlesTest, BitmapAndIconHandlesArePutAndOtherValuesAreRefused) {
  platform::TBitmap pixels(8, 4, platform::TPixelFormat::pf24bit);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 8; ++x) pixels.SetPixel(x, y, x < 4 ? Red : Blue);
  }
  const platform::TGraphicHandle bitmap = platform::CreateGraphicHandle(TGraphicHandleKind::Bitmap, pixels.ToBmp());
  const platform::TGraphicHandle icon = platform::CreateGraphicHandle(TGraphicHandleKind::Icon, BlueIcon());
  const TQuibVisualObjectDriverClass* driver = nullptr;
  EXPECT_FALSE(TQuibImage::FindValueDriver(TQuibVariant::Integer(bitmap), {}, driver, true));
  ASSERT_TRUE(TQuibImage::FindValueDriver(TQuibVariant::Integer(bitmap), {}, driver, false));
  EXPECT_EQ(driver, &TQuibImageDriver_Bitmap::ClassInfo);
  ASSERT_TRUE(TQuibImage::FindValueDriver(TQuibVariant::Integer(icon), {}, driver, false));
  EXPECT_EQ(driver, &TQuibImageDriver_Icon::ClassInfo);

  Open();
  TQuibImage& fromBitmap = Pdf().CreateImage();
  fromBitmap.Assign(TQuibVariant::Integer(bitmap));
  fromBitmap.Compress(TCompressionScheme::csZlib, 0);
  fromBitmap.CheckAndLoad();
  ASSERT_EQ(fromBitmap.Status(), TStatus::stLoaded);
  fromBitmap.Put(TRect{0, 0, 800, 400});
  TQuibImage& fromIcon = Pdf().CreateImage();
  fromIcon.Assign(TQuibVariant::Integer(icon));
  fromIcon.CheckAndLoad();
  ASSERT_EQ(fromIcon.Status(), TStatus::stLoaded);
  EXPECT_TRUE(fromIcon.GetImageResource()->FixedDimensions());

  // A text, a number that is no handle, and a handle deleted after the
  // image was given it.
  TQuibImage& refused = Pdf().CreateImage();
  EXPECT_EQ(ErrorOf([&] { refused.Assign(TQuibVariant::UString(u"65536")); }), 70);
  EXPECT_EQ(ErrorOf([&] { refused.Assign(TQuibVariant::Integer(12345)); }), 70);
  const platform::TGraphicHandle gone = platform::CreateGraphicHandle(TGraphicHandleKind::Bitmap, pixels.ToBmp());
  refused.Assign(TQuibVariant::Integer(gone));
  ASSERT_TRUE(platform::DeleteGraphicHandle(gone));
  EXPECT_EQ(ErrorOf([&] { refused.CheckAndLoad(); }), 70);
  EXPECT_EQ(refused.GetResource(), nullptr);
  // The image holds a copy: the handle can go once it is loaded.
  ASSERT_TRUE(platform::DeleteGraphicHandle(bitmap));
  ASSERT_TRUE(platform::DeleteGraphicHandle(icon));

  const fs::path path = Save(Close(), "handles.pdf");
  ExpectValidPdf(path);
  for (const TRenderer renderer : {TRenderer::Poppler, TRenderer::MuPdf}) {
    SCOPED_TRACE(RendererName(renderer));
    const TRenderedPage page = RenderPage(renderer, path, 72, true);
    ASSERT_EQ(page.Width, 1200) << page.Messages;
    for (int x = 0; x < 8; ++x) {
      const platform::TColor expected = x < 4 ? Red : Blue;
      for (int channel = 0; channel < 3; ++channel) {
        EXPECT_EQ(page.At(x * 100 + 50, 200, channel), static_cast<int>((expected >> (8 * channel)) & 0xFF))
            << x << " " << channel;
      }
    }
  }
}

}  // namespace
}  // namespace quib::testing
