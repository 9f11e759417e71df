// Qt widgets and the clipboard read as the engine's text sources, offscreen.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <memory>

#include "docengine/core/errors/QuibError.h"
#include "docengine/core/objects/DriverTextLoading.h"
#include "docengine/core/objects/TextSourceObjects.h"
#include "platform/qt/QtTextControls.h"
#include "tests/platform/support/QtApplicationTest.h"

namespace platform {
namespace {

using quib::LoadFromTextObject;
using quib::TQuibVariant;

// Each test here goes from a live widget or the clipboard, through a quib text source, to
// LoadFromTextObject, so it checks the Qt side and the engine's loading together.
class QtTextControlsTest : public QtApplicationTest {
 protected:

  // What a content object reads from the widget.
  static quib::TDriverText Read(QWidget& widget, const TQuibVariant& selection = TQuibVariant()) {
    // Of answers with an optional because not every widget is a text control. EXPECT_TRUE records
    // a failure without returning, so callers must pass a widget that Of recognises.
    const std::optional<QtTextControl> control = QtTextControl::Of(widget);
    EXPECT_TRUE(control.has_value());
    return LoadFromTextObject(quib::TQuibTextControlSource(*control), selection);
  }

};

TEST_F(QtTextControlsTest, EditsAndLabelsGiveTheirTextAsOneItem) {
  QLineEdit line(QStringLiteral("Job 17"));
  QPlainTextEdit notes(QStringLiteral("first\nsecond"));
  QLabel label(QStringLiteral("Absorption"));
  EXPECT_EQ(QtTextControl::Of(line)->Kind(), TextControlKind::Edit);
  EXPECT_EQ(QtTextControl::Of(label)->Kind(), TextControlKind::Label);
  EXPECT_EQ(Read(line).Text, u"Job 17");
  // An edit is one item however many lines it holds, so selection 1 doesn't pick "second": both
  // lines come back, with the line feed turned into CR LF.
  const quib::TDriverText lines = Read(notes, TQuibVariant::Integer(1));
  EXPECT_EQ(lines.Text, u"first\r\nsecond");
  EXPECT_EQ(lines.ItemCount, 1);
  EXPECT_EQ(Read(label).Text, u"Absorption");
  // The text the person typed last is the text read.
  line.setText(QStringLiteral("Job 18"));
  EXPECT_EQ(Read(line).Text, u"Job 18");
}

TEST_F(QtTextControlsTest, ListsAndCombosGiveTheirItemsThroughTheSelection) {
  QListWidget list;
  list.addItems({QStringLiteral("125 Hz"), QStringLiteral("250 Hz"), QStringLiteral("500 Hz")});
  QComboBox combo;
  combo.addItems({QStringLiteral("Mechel"), QStringLiteral("Stinson")});
  EXPECT_EQ(QtTextControl::Of(list)->Kind(), TextControlKind::ListBox);
  EXPECT_EQ(QtTextControl::Of(combo)->Kind(), TextControlKind::ComboBox);
  EXPECT_EQ(Read(list).Text, u"125 Hz\r\n250 Hz\r\n500 Hz");
  // Selections count from 0: of the three items, 2 is the last, "500 Hz".
  EXPECT_EQ(Read(list, TQuibVariant::Integer(2)).Text, u"500 Hz");
  // 3 is one past the last index, yet the load must not fail and still reports three items.
  EXPECT_EQ(Read(list, TQuibVariant::Integer(3)).ItemCount, 3);
  EXPECT_EQ(Read(combo, TQuibVariant::Integer(1)).Text, u"Stinson");
}

TEST_F(QtTextControlsTest, OtherWidgetsAreNoTextControlsAndAGoneWidgetReadsEmpty) {
  QPushButton button(QStringLiteral("OK"));
  EXPECT_FALSE(QtTextControl::Of(button).has_value());
  auto line = std::make_unique<QLineEdit>(QStringLiteral("gone"));
  // The control is taken while the widget lives and kept past its destruction below, so it has to
  // notice that the widget is gone rather than follow a dangling pointer.
  const std::optional<QtTextControl> control = QtTextControl::Of(*line);
  line.reset();
  EXPECT_EQ(control->Text(), u"");
}

TEST_F(QtTextControlsTest, TheClipboardGivesItsTextWithCrLfLinesAndNothingWithoutText) {
  QClipboard& clipboard = *QApplication::clipboard();
  const QtClipboard qtClipboard;
  clipboard.setText(QStringLiteral("0.35\t0.60\r\n0.85\n"));
  const quib::TDriverText pasted = LoadFromTextObject(quib::TQuibClipboardSource(qtClipboard), TQuibVariant());
  // The CR LF already there stays a single pair and only the lone line feed gains a carriage
  // return, so no line end is doubled. Tabs and the final line end are kept.
  EXPECT_EQ(pasted.Text, u"0.35\t0.60\r\n0.85\r\n");
  EXPECT_EQ(pasted.ItemCount, 1);

  // The clipboard takes ownership of the data in setMimeData, so the test must not delete it.
  auto* image = new QMimeData;
  image->setData(QStringLiteral("image/png"), QByteArray("\x89PNG", 4));
  clipboard.setMimeData(image);
  EXPECT_FALSE(qtClipboard.Text().has_value());
  try {
    LoadFromTextObject(quib::TQuibClipboardSource(qtClipboard), TQuibVariant());
    // FAIL returns from the test if the load doesn't throw, and the handler below then has nothing
    // to catch.
    FAIL() << "a clipboard without text was read";
  } catch (const quib::EQuibError& error) {
    EXPECT_EQ(error.ErrorNo(), 70);
  }
}

}  // namespace
}  // namespace platform
