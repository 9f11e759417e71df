#pragma once
// The media player the viewer plays clips with: Qt Multimedia behind a bar
// of five buttons (play, pause, stop, next, previous), showing its picture
// in a rectangle of a display control. Opening waits until the media is
// loaded, so that a file the player cannot read is known at once.

#include <QRect>
#include <QString>
#include <QWidget>
#include <array>
#include <chrono>
#include <cstdint>

class QAudioOutput;
class QMediaPlayer;
class QToolButton;
class QVideoWidget;

namespace quib {

enum class TMediaPlayerMode : std::uint8_t { mpNotReady, mpStopped, mpPlaying, mpPaused };

class TMediaPlayer : public QWidget {
 public:
  // How long Open waits for the media to load.
  static constexpr std::chrono::milliseconds OpenTimeout{5000};

  explicit TMediaPlayer(QWidget* aParent);
  ~TMediaPlayer() override;

  const QString& FileName() const { return FFileName; }
  void SetFileName(const QString& aFileName) { FFileName = aFileName; }
  // The control the picture is shown in (not owned); the picture's
  // rectangle is relative to it.
  QWidget* Display() const { return FDisplay; }
  void SetDisplay(QWidget* aDisplay);

  // Loads FileName; false when the player cannot read it (or it is not
  // loaded within OpenTimeout). Afterwards the display rectangle is the
  // media's natural size at (0, 0), empty for media without a picture.
  bool Open();
  QRect DisplayRect() const { return FDisplayRect; }
  void SetDisplayRect(const QRect& aRect);

  // Milliseconds from the start.
  std::int64_t Position() const;
  void SetPosition(std::int64_t aPosition);
  // False when playback fails to start.
  bool Play();
  void Pause();
  void Stop();
  TMediaPlayerMode Mode() const;

  // The bar's buttons in the order play, pause, stop, next, previous.
  const std::array<QToolButton*, 5>& Buttons() const { return FButtons; }
  // Qt's player behind the bar.
  QMediaPlayer* Player() const { return FPlayer; }

 private:
  // Each button is enabled for what the player's state allows.
  void EnableButtons();

  QString FFileName;
  QWidget* FDisplay = nullptr;
  QRect FDisplayRect;
  QMediaPlayer* FPlayer;
  QAudioOutput* FAudio;
  QVideoWidget* FVideo = nullptr;
  std::array<QToolButton*, 5> FButtons{};
};

}  // namespace quib
