// TDisplayer's pop-ups: the note bubble of a clicked note, and media clips
// played in place over the page.
#include <QTimer>
#include <QVBoxLayout>

#include "docengine/core/errors/QuibError.h"
#include "docengine/viewer/DisplayAreas.h"
#include "docengine/viewer/Displayer.h"
#include "docengine/viewer/FitRect.h"
#include "docengine/viewer/MediaPlayer.h"
#include "docengine/viewer/NewPaintBox.h"
#include "docengine/viewer/NoteForm.h"
#include "platform/ui/Ui.h"
#include "platform/qt/QtTexts.h"

namespace quib {
namespace {

// Both the fixed height of the control bar and the height PlayMedia adds to the panel for it, so
// the two stay equal.
constexpr int MediaBarHeight = 20;

}  // namespace

// Dismisses the previous pop-ups first, so at most one bubble is open. The new form is kept in
// FActiveNoteForm, through which DismissPopups deletes it and RepositionPopups moves it.
void TDisplayer::OpenNote(TInteractiveObjectArea& aArea, std::u16string_view aTitle, std::u16string_view aText) {
  DismissPopups();
  platform::CurrentUi().ProcessPendingMessages();
  auto* form = new TNoteForm(*this);
  form->Init(&aArea, platform::ToQString(aTitle), platform::ToQString(aText));
  form->show();
  FActiveNoteForm = form;
}

// Builds the panel, player and timer together on first use; later calls return at once. Until then
// these members are null, which is why DismissPopups and RepositionPopups test them.
void TDisplayer::CreateMediaPlayer() {
  if (pnMediaPlayer != nullptr) return;
  pnMediaPlayer = new QWidget(pnDisplay);
  QPalette palette = pnMediaPlayer->palette();
  palette.setColor(QPalette::Window, Qt::black);
  pnMediaPlayer->setPalette(palette);
  pnMediaPlayer->setAutoFillBackground(true);
  pnMediaPlayer->hide();
  auto* layout = new QVBoxLayout(pnMediaPlayer);
  layout->setContentsMargins(0, 0, 0, 0);
  // The stretch takes all the height above, which pushes the control bar to the panel's bottom
  // edge.
  layout->addStretch();
  FMediaPlayer = new TMediaPlayer(pnMediaPlayer);
  FMediaPlayer->setFixedHeight(MediaBarHeight);
  FMediaPlayer->setAutoFillBackground(true);
  // A child widget inherits its parent's palette, so without the displayer's own one the bar would
  // turn black like the panel.
  FMediaPlayer->setPalette(QWidget::palette());
  FMediaPlayer->hide();
  layout->addWidget(FMediaPlayer);
  mpMediaPlayer = FMediaPlayer->Player();
  tmMediaclip = new QTimer(this);
  tmMediaclip->setInterval(MediaReopenDelay);
  connect(tmMediaclip, &QTimer::timeout, this, [this] { tmMediaclipTimer(); });
}

void TDisplayer::PlayMedia(TQuibMediaclipArea& aArea, bool aPlay, std::int64_t aPosition) {
  DismissPopups();
  CreateMediaPlayer();
  FActiveMediaclipArea = &aArea;
  FMediaPlayer->setVisible(aArea.ShowControls());

  // Holds a name for the warning in case LoadMediafile throws before it returns one.
  std::string fileName = aArea.TempFileName();
  try {
    fileName = aArea.LoadMediafile();
  } catch (const EQuibError&) {
    // The clip could not be written out: the player has nothing to open.
    ShowWarning(TQuibMessage::InvalidSource, fileName);
    return;
  }
  FMediaPlayer->SetFileName(QString::fromStdString(fileName));
  FMediaPlayer->SetDisplay(pnMediaPlayer);
  if (!FMediaPlayer->Open()) {
    ShowWarning(TQuibMessage::InvalidSource, fileName);
    return;
  }
  // Read straight after opening, before SetDisplayRect below replaces this rectangle with the
  // fitted one.
  const QSize natural = FMediaPlayer->DisplayRect().size();
  aArea.SetDefaultMediaSize(natural.width(), natural.height());

  const platform::TPixelRect area = aArea.PhysicalActiveRect();
  // The area is measured from the paint box while the panel lies in pnDisplay, so the paint box's
  // position is added: left 30 in a box at 12 gives 42.
  const QPoint origin = pbDisplay->pos();
  const int width = area.Right - area.Left;
  const int height = area.Bottom - area.Top;
  // The bar extends the panel below the area instead of covering the picture: a height of 150
  // becomes 170 with controls.
  pnMediaPlayer->setGeometry(area.Left + origin.x(), area.Top + origin.y(), width,
                             height + (aArea.ShowControls() ? MediaBarHeight : 0));
  const platform::TPixelRect picture =
      FitRect({0, 0, width, height}, natural.width(), natural.height(), TFitAlign::Start, TFitAlign::Centre);
  FMediaPlayer->SetDisplayRect(QRect(picture.Left, picture.Top, picture.Right - picture.Left, picture.Bottom - picture.Top));

  pnMediaPlayer->show();
  pnMediaPlayer->raise();
  // Set before Play, so that a reopened clip goes on from where it was.
  FMediaPlayer->SetPosition(aPosition);
  if (aPlay && !FMediaPlayer->Play()) ShowWarning(TQuibMessage::InvalidSource, fileName);
}

// A QTimer repeats until stopped, so it is stopped first to reopen the clip once. A tag of 5000
// plays on from 5000; -5000 opens at 5000 without playing.
void TDisplayer::tmMediaclipTimer() {
  tmMediaclip->stop();
  if (FActiveMediaclipArea == nullptr) return;
  // The position the page was scrolled at: positive while the clip played.
  const std::int64_t tag = tmMediaclip->property("tag").toLongLong();
  PlayMedia(*FActiveMediaclipArea, tag > 0, tag < 0 ? -tag : tag);
}

}  // namespace quib
