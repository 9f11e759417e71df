#pragma once
// Shared set-up of the display canvas's tests: a QApplication for the
// suite, a host widget the viewer is built in, a user interface, a shell
// and printers that record what they are asked, a folder of the test's
// own, and a component on the display channel, measuring in points, with
// documents of a few pages made the way a program makes them.

#include <gtest/gtest.h>

#include <QWidget>
#include <functional>
#include <string>

#include "docengine/devices/Tovrel.h"
#include "docengine/viewer/DisplayCanvas.h"
#include "docengine/viewer/DisplayHost.h"
#include "docengine/viewer/Displayer.h"
#include "tests/docengine/support/TovrelTestSupport.h"
#include "tests/platform/support/QtApplicationTest.h"

namespace quib::testing {

class DisplayTest : public platform::QtApplicationTest {
 protected:
  static void SetUpTestSuite() {
    QtApplicationTest::SetUpTestSuite();
    InstallDisplayCanvas();
  }

  DisplayTest() {
    host.resize(900, 700);
    tovrel.SetLengthUnit(TLengthUnit::luPoint);
    tovrel.SetPageWidth(600);
    tovrel.SetPageHeight(800);
    tovrel.SetTempDir(Dir().string());
    tovrel.SetFileName(File("shown.pdf").string());
    tovrel.SetDisplayHost(&displayHost);
  }

  const fs::path& Dir() const { return folder_.Path(); }
  fs::path File(const std::string& name) const { return Dir() / name; }
  TQuibCanvas& Canvas() { return tovrel.Canvas(); }
  TDisplayCanvas& Display() { return dynamic_cast<TDisplayCanvas&>(tovrel.Canvas()); }
  TDisplayer& Viewer() {
    TDisplayer* viewer = Display().Displayer();
    EXPECT_NE(viewer, nullptr);
    return *viewer;
  }
  // The viewer's control of that object name in the host.
  template <class T = QWidget>
  T* Control(const char* aName) {
    T* control = host.findChild<T*>(QString::fromLatin1(aName));
    EXPECT_NE(control, nullptr) << aName;
    return control;
  }

  // A document whose page n reads "Page n"; aOnPage draws more on page n
  // after that text.
  void Produce(int pages, const std::function<void(int)>& aOnPage = {}) {
    tovrel.BeginDoc();
    for (int page = 1; page <= pages; ++page) {
      if (page > 1) tovrel.NewPage();
      Canvas().TextOut(72, 72, u"Page " + QString::number(page).toStdU16String());
      if (aOnPage) aOnPage(page);
    }
    tovrel.EndDoc();
  }

  platform::ScopedLocale locale{LocaleWithPaper(9)};
  EventUi ui;
  platform::ScopedUi uiInstalled{ui};
  RecordingShell shell;
  platform::ScopedShell shellInstalled{shell};
  FakePrintSystem printers;
  platform::ScopedPrintSystem printersInstalled{printers};
  TestFolder folder_{"dz-display"};
  QWidget host;
  TDisplayHost displayHost{host};
  TTovrel tovrel;
};

}  // namespace quib::testing
