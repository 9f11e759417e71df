// The concrete component's end: it waits while its canvas cannot close (a
// printer still printing), letting pending messages run; Close reports
// "100" when the canvas still cannot close after the wait and changes
// nothing; the destructor never throws and ends what is left.

#include <gtest/gtest.h>

#include <chrono>

#include "tests/docengine/core/document/SilentCanvas.h"
#include "tests/docengine/support/TovrelTestSupport.h"

namespace quib::testing {
namespace {

// A canvas busy until it has been asked a number of times (a print job
// that ends while the program's events run), or for good with -1.
class BusyCanvas final : public SilentCanvas {
 public:
  BusyCanvas(TQuib& aQuib, int& aBusyLooks, bool& aClosableWhenFreed)
      : SilentCanvas(aQuib), busyLooks_(aBusyLooks), closableWhenFreed_(aClosableWhenFreed) {}
  ~BusyCanvas() override { closableWhenFreed_ = busyLooks_ == 0; }

  bool CanClose() override {
    if (busyLooks_ > 0) --busyLooks_;
    return busyLooks_ == 0;
  }

 private:
  int& busyLooks_;
  bool& closableWhenFreed_;
};

class TovrelLifetimeTest : public TovrelTest {
 protected:
  void InstallBusyCanvas(TTovrel& component, int looks) {
    busyLooks = looks;
    closableWhenFreed = false;
    component.SetCanvas(std::make_unique<BusyCanvas>(component, busyLooks, closableWhenFreed));
  }

  int busyLooks = 0;
  bool closableWhenFreed = false;
  int pendingMessageRuns = 0;
};

TEST_F(TovrelLifetimeTest, TheDestructorWaitsForTheCanvasLettingMessagesRun) {
  auto component = std::make_unique<TTovrel>();
  InstallBusyCanvas(*component, 5);
  component->BeginDoc();
  ui.onMessages = [&] { ++pendingMessageRuns; };
  component.reset();
  EXPECT_TRUE(closableWhenFreed);
  EXPECT_EQ(pendingMessageRuns, 4);
}

TEST_F(TovrelLifetimeTest, CloseReportsACanvasThatCannotCloseAndTheDestructorEndsItAnyway) {
  auto component = std::make_unique<TTovrel>();
  InstallBusyCanvas(*component, -1);
  component->BeginDoc();
  TQuibCanvas* const canvas = &component->Canvas();

  const auto start = std::chrono::steady_clock::now();
  const std::optional<EQuibError> error = RaisedError([&] { component->Close(); });
  EXPECT_GE(std::chrono::steady_clock::now() - start, TTovrel::CloseWaitTime);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->ErrorNo(), 100);
  // Nothing was ended.
  EXPECT_TRUE(component->Active());
  EXPECT_EQ(&component->Canvas(), canvas);

  // Still busy: the destructor waits as long, then ends the document and
  // frees the canvas without throwing.
  const auto destroyed = std::chrono::steady_clock::now();
  component.reset();
  EXPECT_GE(std::chrono::steady_clock::now() - destroyed, TTovrel::CloseWaitTime);
  EXPECT_FALSE(closableWhenFreed);
}

TEST_F(TovrelLifetimeTest, CloseEndsTheDocumentAndALaterDocumentGetsANewCanvas) {
  InstallBusyCanvas(tovrel, 3);
  tovrel.BeginDoc();
  tovrel.Close();
  EXPECT_TRUE(closableWhenFreed);
  EXPECT_FALSE(tovrel.Active());
  EXPECT_TRUE(tovrel.Aborted());
  EXPECT_FALSE(tovrel.HasCanvas());

  Produce(1);
  EXPECT_NE(CheckPdf(File("out.pdf")).find("Pages:           1"), std::string::npos);
}

}  // namespace
}  // namespace quib::testing
