// The viewer's media player: a clip the player can read opens, anything
// else is refused at once instead of failing later.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QToolButton>
#include <cstdint>
#include <string>

#include "docengine/viewer/MediaPlayer.h"
#include "tests/viewer/ExplorerTestSupport.h"

namespace quib::testing {
namespace {

// Half a second of silence as 8 kHz 8-bit mono PCM in a RIFF WAVE file.
QByteArray SilentWave() {
  const std::uint32_t samples = 4000;
  QByteArray bytes;
  const auto u32 = [&bytes](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.append(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  const auto u16 = [&bytes](std::uint16_t v) {
    bytes.append(static_cast<char>(v & 0xFF));
    bytes.append(static_cast<char>(v >> 8));
  };
  bytes.append("RIFF");
  u32(36 + samples);
  bytes.append("WAVEfmt ");
  u32(16);
  u16(1);     // PCM
  u16(1);     // mono
  u32(8000);  // samples per second
  u32(8000);  // bytes per second
  u16(1);     // block align
  u16(8);     // bits per sample
  bytes.append("data");
  u32(samples);
  bytes.append(QByteArray(samples, static_cast<char>(0x80)));
  return bytes;
}

class MediaPlayerTest : public ExplorerWidgetTest {
 protected:
  QString Write(const QString& aName, const QByteArray& aBytes) {
    const QString name = QDir(FDir.path()).filePath(aName);
    QFile file(name);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(aBytes);
    return name;
  }

  QTemporaryDir FDir;
  QWidget FDisplay;
};

TEST_F(MediaPlayerTest, ASoundClipOpensAndItsBarFollowsTheState) {
  TMediaPlayer player(&FDisplay);
  player.SetDisplay(&FDisplay);
  player.SetFileName(Write(QStringLiteral("Video1.wav"), SilentWave()));
  EXPECT_FALSE(player.Buttons()[0]->isEnabled());
  ASSERT_TRUE(player.Open());
  EXPECT_EQ(player.Mode(), TMediaPlayerMode::mpStopped);
  // Sound has no picture: no natural size.
  EXPECT_TRUE(player.DisplayRect().isEmpty());
  EXPECT_TRUE(player.Buttons()[0]->isEnabled());
  EXPECT_FALSE(player.Buttons()[1]->isEnabled());
}

TEST_F(MediaPlayerTest, AFileThePlayerCannotReadIsRefused) {
  TMediaPlayer player(&FDisplay);
  player.SetDisplay(&FDisplay);
  for (const QString& name : {Write(QStringLiteral("Video1.avi"), QByteArray("this is no clip at all")),
                              QDir(FDir.path()).filePath(QStringLiteral("missing.mpg"))}) {
    player.SetFileName(name);
    EXPECT_FALSE(player.Open()) << name.toStdString();
    EXPECT_EQ(player.Mode(), TMediaPlayerMode::mpNotReady);
    EXPECT_FALSE(player.Play());
  }
}

}  // namespace
}  // namespace quib::testing
