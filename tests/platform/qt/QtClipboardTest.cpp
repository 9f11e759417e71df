// The platform's clipboard over the application's QClipboard, offscreen:
// texts, pictures and metafiles put through it are what QClipboard holds,
// and what another writer of the QClipboard put is read back; each item
// replaces the one before.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <memory>
#include <vector>

#include "platform/qt/QtClipboard.h"
#include "tests/platform/support/QtApplicationTest.h"

namespace platform {
namespace {

using enum TClipboardFormat;

// The first bytes of an EMF file: its header record with the signature.
std::vector<std::uint8_t> EmfStart() {
  std::vector<std::uint8_t> bytes(88, 0);
  bytes[0] = 1;
  bytes[4] = 88;
  bytes[40] = ' ';
  bytes[41] = 'E';
  bytes[42] = 'M';
  bytes[43] = 'F';
  return bytes;
}

class QtClipboardTest : public QtApplicationTest {
 protected:
  QClipboard& Qt() const { return *QApplication::clipboard(); }
  QtClipboard clipboard;
};

TEST_F(QtClipboardTest, APictureGoesToTheQtClipboardAndComesBack) {
  TBitmap bitmap(3, 2, TPixelFormat::pf24bit);
  bitmap.SetPixel(0, 0, 0x0000FF);
  bitmap.SetPixel(2, 1, 0x336699);
  clipboard.SetBitmap(bitmap);
  const QImage held = Qt().image();
  ASSERT_EQ(held.size(), QSize(3, 2));
  EXPECT_EQ(held.pixel(0, 0), qRgb(255, 0, 0));
  EXPECT_EQ(held.pixel(2, 1), qRgb(0x99, 0x66, 0x33));
  EXPECT_TRUE(clipboard.HasFormat(Bitmap));
  EXPECT_FALSE(clipboard.HasFormat(Text));
  EXPECT_EQ(clipboard.Bitmap(), bitmap);

  // A picture with alpha another writer put: 32 bits with its alpha.
  QImage translucent(2, 1, QImage::Format_ARGB32);
  translucent.setPixel(0, 0, qRgba(0, 255, 0, 255));
  translucent.setPixel(1, 0, qRgba(0, 0, 255, 64));
  Qt().setImage(translucent);
  const std::optional<TBitmap> read = clipboard.Bitmap();
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->PixelFormat(), TPixelFormat::pf32bit);
  EXPECT_EQ(read->Pixel(0, 0), 0x00FF00U);
  EXPECT_EQ(read->Pixel(1, 0), 0xFF0000U);
  EXPECT_EQ(read->Alpha(1, 0), 64);
}

TEST_F(QtClipboardTest, AMetafileTravelsAsItsImageTypeAndTextsAsText) {
  const std::vector<std::uint8_t> emf = EmfStart();
  clipboard.SetMetafile(emf);
  const QByteArray held = Qt().mimeData()->data(QStringLiteral("image/x-emf"));
  EXPECT_EQ(std::vector<std::uint8_t>(held.begin(), held.end()), emf);
  EXPECT_TRUE(clipboard.HasFormat(MetafilePicture));
  EXPECT_FALSE(clipboard.HasFormat(Bitmap));
  EXPECT_EQ(clipboard.Metafile(), emf);

  // A Windows metafile (placeable) goes as one, and one under the other
  // spelling of the type is found too.
  const std::vector<std::uint8_t> wmf{0xD7, 0xCD, 0xC6, 0x9A, 0, 0};
  clipboard.SetMetafile(wmf);
  EXPECT_TRUE(Qt().mimeData()->hasFormat(QStringLiteral("image/x-wmf")));
  EXPECT_FALSE(Qt().mimeData()->hasFormat(QStringLiteral("image/x-emf")));
  auto data = std::make_unique<QMimeData>();
  data->setData(QStringLiteral("image/emf"), QByteArray(reinterpret_cast<const char*>(emf.data()),
                                                        static_cast<qsizetype>(emf.size())));
  Qt().setMimeData(data.release());
  EXPECT_EQ(clipboard.Metafile(), emf);

  // A text replaces the metafile; it comes back with CR LF line ends.
  clipboard.SetText(u"50 Hz\t0.35");
  EXPECT_EQ(Qt().text(), QStringLiteral("50 Hz\t0.35"));
  EXPECT_FALSE(clipboard.HasFormat(MetafilePicture));
  EXPECT_FALSE(clipboard.Metafile().has_value());
  Qt().setText(QStringLiteral("first\nsecond"));
  EXPECT_EQ(clipboard.Text(), u"first\r\nsecond");
  clipboard.Clear();
  EXPECT_FALSE(clipboard.HasFormat(Text));
  EXPECT_FALSE(clipboard.Text().has_value());
  EXPECT_FALSE(clipboard.Bitmap().has_value());
}

}  // namespace
}  // namespace platform
