// The viewer's media player over Qt Multimedia.
#include "docengine/viewer/MediaPlayer.h"

#include <algorithm>

#include <QAudioOutput>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVideoWidget>

namespace quib {
namespace {

// Plays one clip through Qt's player, with a button bar on this widget and the picture in a child
// of a separate display control. SetFileName only stores the name; Open loads it and waits in a
// local event loop, after which Play can succeed. Mode is worked out from the player's media
// status and playback state on each call, and the player's signals refresh the buttons from it.
// FDisplayRect outlives the picture's widget, so a display set later starts with the same
// rectangle.
constexpr QStyle::StandardPixmap ButtonIcons[] = {QStyle::SP_MediaPlay, QStyle::SP_MediaPause,
                                                  QStyle::SP_MediaStop, QStyle::SP_MediaSkipForward,
                                                  QStyle::SP_MediaSkipBackward};
constexpr const char* ButtonTips[] = {"Play", "Pause", "Stop", "Next", "Previous"};
// Next and previous jump by a tenth of the clip, as the buttons of a
// single clip can do nothing better.
constexpr int SkipParts = 10;

// Qt's multimedia backend is chosen once, at its first player. FFmpeg's
// reads the clips the engine embeds with the libraries the program has
// anyway; GStreamer's needs a set of plugins a desktop may lack, and without
// them fails in its constructor. A choice made in the environment stands.
QWidget* ChooseMediaBackend(QWidget* aParent) {
  if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND")) qputenv("QT_MEDIA_BACKEND", "ffmpeg");
  // Handing the parent through lets the constructor call this in its base initialiser, which runs
  // before FPlayer is created.
  return aParent;
}

bool Loaded(QMediaPlayer::MediaStatus aStatus) {
  // The end of the media counts as loaded, so a finished clip can be played again. Loading,
  // stalled and invalid media do not.
  return aStatus == QMediaPlayer::LoadedMedia || aStatus == QMediaPlayer::BufferedMedia ||
         aStatus == QMediaPlayer::BufferingMedia || aStatus == QMediaPlayer::EndOfMedia;
}

}  // namespace

TMediaPlayer::TMediaPlayer(QWidget* aParent)
    : QWidget(ChooseMediaBackend(aParent)), FPlayer(new QMediaPlayer(this)), FAudio(new QAudioOutput(this)) {
  FPlayer->setAudioOutput(FAudio);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // The icons, the tips and the connections below all go by the same index, so a change of order
  // must be made in all of them.
  for (std::size_t i = 0; i < FButtons.size(); ++i) {
    auto* button = new QToolButton(this);
    button->setIcon(style()->standardIcon(ButtonIcons[i]));
    button->setToolTip(QString::fromLatin1(ButtonTips[i]));
    button->setAutoRaise(true);
    layout->addWidget(button);
    FButtons[i] = button;
  }
  layout->addStretch();
  connect(FButtons[0], &QToolButton::clicked, this, [this] { Play(); });
  connect(FButtons[1], &QToolButton::clicked, this, [this] { Pause(); });
  connect(FButtons[2], &QToolButton::clicked, this, [this] { Stop(); });
  // In a clip of 60000 ms a jump is 6000, so from 58000 it stops at the end, 60000, instead of
  // 64000.
  connect(FButtons[3], &QToolButton::clicked, this,
          [this] { SetPosition(std::min(FPlayer->duration(), Position() + FPlayer->duration() / SkipParts)); });
  // From 3000 in the same clip the jump would give -3000 and is held at 0.
  connect(FButtons[4], &QToolButton::clicked, this,
          [this] { SetPosition(std::max<std::int64_t>(0, Position() - FPlayer->duration() / SkipParts)); });
  connect(FPlayer, &QMediaPlayer::playbackStateChanged, this, [this] { EnableButtons(); });
  // Mode depends on the media status as well as the playback state, so both signals are needed.
  connect(FPlayer, &QMediaPlayer::mediaStatusChanged, this, [this] { EnableButtons(); });
  // No signal has come yet, and without media this disables the whole bar.
  EnableButtons();
}

TMediaPlayer::~TMediaPlayer() {
  FPlayer->stop();
  // The picture's widget lives on the display control; the player goes
  // before it is told where to draw no more.
  FPlayer->setVideoOutput(nullptr);
  // The widget's parent is the display control, so destroying this player would not delete it.
  delete FVideo;
}

void TMediaPlayer::SetDisplay(QWidget* aDisplay) {
  if (aDisplay == FDisplay) return;
  // The player must let go of the old picture widget before that is deleted.
  FPlayer->setVideoOutput(nullptr);
  delete FVideo;
  FVideo = nullptr;
  FDisplay = aDisplay;
  if (FDisplay == nullptr) return;
  FVideo = new QVideoWidget(FDisplay);
  // Uses the rectangle left by Open or SetDisplayRect, whichever ran last.
  FVideo->setGeometry(FDisplayRect);
  FVideo->show();
  FPlayer->setVideoOutput(FVideo);
}

bool TMediaPlayer::Open() {
  FPlayer->stop();
  FDisplayRect = {};
  QEventLoop loop;
  QTimer timeout;
  timeout.setSingleShot(true);
  connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
  // Ends the wait on success and on failure alike; passing states such as loading let it go on.
  const auto settled = [this, &loop] {
    const QMediaPlayer::MediaStatus status = FPlayer->mediaStatus();
    if (Loaded(status) || status == QMediaPlayer::InvalidMedia || FPlayer->error() != QMediaPlayer::NoError) {
      loop.quit();
    }
  };
  // Connected before the source is set, so that no change is missed.
  const QMetaObject::Connection onStatus = connect(FPlayer, &QMediaPlayer::mediaStatusChanged, &loop, settled);
  const QMetaObject::Connection onError = connect(FPlayer, &QMediaPlayer::errorOccurred, &loop, settled);
  FPlayer->setSource(QUrl::fromLocalFile(FFileName));
  // The source may already have settled inside setSource. A quit sent before exec has no effect,
  // so entering the loop then would wait out the full timeout.
  if (!Loaded(FPlayer->mediaStatus()) && FPlayer->error() == QMediaPlayer::NoError) {
    timeout.start(OpenTimeout);
    // The program's other events are still handled during this wait, so its state may change
    // before Open returns.
    loop.exec();
  }
  disconnect(onStatus);
  disconnect(onError);
  // A timeout ends here too, as the media is then still not loaded.
  if (!Loaded(FPlayer->mediaStatus()) || FPlayer->error() != QMediaPlayer::NoError) return false;
  const QSize natural = FPlayer->metaData().value(QMediaMetaData::Resolution).toSize();
  // Sound alone keeps the empty rectangle set at the start. Only the field changes here; an
  // existing picture widget keeps its geometry until SetDisplayRect.
  if (FPlayer->hasVideo() && natural.isValid()) FDisplayRect = QRect(QPoint(0, 0), natural);
  return true;
}

void TMediaPlayer::SetDisplayRect(const QRect& aRect) {
  FDisplayRect = aRect;
  if (FVideo != nullptr) FVideo->setGeometry(aRect);
}

std::int64_t TMediaPlayer::Position() const { return FPlayer->position(); }

void TMediaPlayer::SetPosition(std::int64_t aPosition) { FPlayer->setPosition(aPosition); }

bool TMediaPlayer::Play() {
  // Playback is refused before a successful load, without asking the player.
  if (!Loaded(FPlayer->mediaStatus())) return false;
  FPlayer->play();
  // Tells only of errors known right after the call; a later one does not change the answer.
  return FPlayer->error() == QMediaPlayer::NoError;
}

void TMediaPlayer::Pause() { FPlayer->pause(); }

void TMediaPlayer::Stop() { FPlayer->stop(); }

TMediaPlayerMode TMediaPlayer::Mode() const {
  // Checked first, because a player without media also reports the stopped state.
  if (!Loaded(FPlayer->mediaStatus())) return TMediaPlayerMode::mpNotReady;
  switch (FPlayer->playbackState()) {
    case QMediaPlayer::PlayingState: return TMediaPlayerMode::mpPlaying;
    case QMediaPlayer::PausedState: return TMediaPlayerMode::mpPaused;
    case QMediaPlayer::StoppedState: return TMediaPlayerMode::mpStopped;
  }
  return TMediaPlayerMode::mpStopped;
}

void TMediaPlayer::EnableButtons() {
  const TMediaPlayerMode mode = Mode();
  const bool ready = mode != TMediaPlayerMode::mpNotReady;
  // Play stays enabled while paused, where it resumes the clip.
  FButtons[0]->setEnabled(ready && mode != TMediaPlayerMode::mpPlaying);
  FButtons[1]->setEnabled(mode == TMediaPlayerMode::mpPlaying);
  FButtons[2]->setEnabled(mode == TMediaPlayerMode::mpPlaying || mode == TMediaPlayerMode::mpPaused);
  // The jumps need only loaded media, so they also work while stopped or paused.
  FButtons[3]->setEnabled(ready);
  FButtons[4]->setEnabled(ready);
}

}  // namespace quib
