// The concrete component's channels: the channel a file name asks for, the
// canvas each channel gets, the output name following the channel, a
// channel that cannot have its canvas leaving the component as it was, the
// construction defaults and a component made from stored settings.

#include <gtest/gtest.h>

#include "docengine/devices/OutputChannels.h"
#include "docengine/devices/ReferenceDevice.h"
#include "docengine/pdf/PdfCanvas.h"
#include "tests/docengine/support/TovrelTestSupport.h"

namespace quib::testing {
namespace {

TEST(ChannelOfFileName, TheExtensionChoosesTheChannel) {
  const struct {
    std::string_view name;
    TOutputChannel channel;
  } cases[] = {
      {"/tmp/report", TOutputChannel::chDisplay},   {"/tmp/report.", TOutputChannel::chDisplay},
      {"/tmp/v1.2/report", TOutputChannel::chDisplay}, {"/tmp/report.pdf", TOutputChannel::chPDF},
      {"/tmp/report.PDF", TOutputChannel::chPDF},    {"/tmp/report.tif", TOutputChannel::chTIFF},
      {"/tmp/report.Tiff", TOutputChannel::chTIFF},  {"/tmp/report.jpeg", TOutputChannel::chImage},
      {"/tmp/report.JPG", TOutputChannel::chImage},  {"/tmp/report.bmp", TOutputChannel::chImage},
      {"/tmp/report.emf", TOutputChannel::chImage},  {"/tmp/report.wmf", TOutputChannel::chImage},
  };
  for (const auto& c : cases) EXPECT_EQ(TTovrel::ChannelOfFileName(c.name), c.channel) << c.name;

  // An extension of no channel, also one that is only part of a known one.
  for (const std::string_view name : {"/tmp/report.doc", "/tmp/report.jp", "/tmp/report.pd", "/tmp/report.tiffs"}) {
    const std::optional<EQuibError> error = RaisedError([&] { TTovrel::ChannelOfFileName(name); });
    ASSERT_TRUE(error.has_value()) << name;
    EXPECT_EQ(error->ErrorNo(), 101);
    EXPECT_EQ(error->Param1(), name);
  }
}

TEST(ReplaceFileExtension, ReplacesAddsOrStrips) {
  EXPECT_EQ(ReplaceFileExtension("/a/out.pdf", ".jpg"), "/a/out.jpg");
  EXPECT_EQ(ReplaceFileExtension("/a/out.pdf", ""), "/a/out");
  EXPECT_EQ(ReplaceFileExtension("/a.b/out", ".tif"), "/a.b/out.tif");
  EXPECT_EQ(ReplaceFileExtension("/a/out.x.pdf", ".jpg"), "/a/out.x.jpg");
}

TEST(OutputChannelTable, EveryChannelNamesItsCanvasAndOnlyTheDisplayHasNoneYet) {
  for (const TOutputChannel channel : {TOutputChannel::chNone, TOutputChannel::chDisplay, TOutputChannel::chPrinter,
                                       TOutputChannel::chPDF, TOutputChannel::chImage, TOutputChannel::chTIFF}) {
    const TOutputChannelInfo& info = OutputChannelInfo(channel);
    EXPECT_EQ(info.Channel, channel);
    EXPECT_TRUE(info.Name.starts_with("ch"));
    EXPECT_EQ(info.MakeCanvas == nullptr, channel == TOutputChannel::chDisplay) << info.Name;
  }
}

using TovrelChannelTest = TovrelTest;

TEST_F(TovrelChannelTest, ThePdfChannelHasThePdfCanvasAndWritesAValidFile) {
  EXPECT_EQ(tovrel.Channel(), TOutputChannel::chPDF);
  EXPECT_NE(dynamic_cast<TPdfCanvas*>(&tovrel.Canvas()), nullptr);
  Produce(2);
  EXPECT_EQ(tovrel.FirstPageFileName(), File("out.pdf").string());
  EXPECT_NE(CheckPdf(File("out.pdf")).find("Pages:           2"), std::string::npos);
  EXPECT_NE(PdfText(File("out.pdf")).find("Page 2"), std::string::npos);
}

TEST_F(TovrelChannelTest, AChannelWithoutItsCanvasIsRefusedAndTheComponentStaysUsable) {
  TQuibCanvas* const pdf = &tovrel.Canvas();
  for (const TOutputChannel channel : {TOutputChannel::chDisplay}) {
    const std::optional<EQuibError> error = RaisedError([&] { tovrel.SetChannel(channel); });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->ErrorNo(), 42);
    EXPECT_EQ(error->Param1(), "Channel");
    EXPECT_NE(error->Param2().find(OutputChannelInfo(channel).CanvasClass), std::string::npos) << error->Param2();
    EXPECT_EQ(tovrel.Channel(), TOutputChannel::chPDF);
    EXPECT_EQ(&tovrel.Canvas(), pdf);
    EXPECT_EQ(tovrel.StyleContext().Canvas(), static_cast<TStyleCanvas*>(pdf));
  }
  // A refused printer: no printer is installed.
  const std::optional<EQuibError> noPrinter = RaisedError([&] { tovrel.SetChannel(TOutputChannel::chPrinter); });
  ASSERT_TRUE(noPrinter.has_value());
  EXPECT_EQ(noPrinter->ErrorNo(), 111);
  EXPECT_EQ(tovrel.Channel(), TOutputChannel::chPDF);
  EXPECT_EQ(&tovrel.Canvas(), pdf);

  Produce(1);
  CheckPdf(File("out.pdf"));
}

TEST_F(TovrelChannelTest, ThePrinterChannelChecksThePrinterBeforeItsCanvas) {
  // Printers installed, none of them the default and none chosen: the
  // active printer's device cannot be had.
  printers.AddPrinter("Office");
  const std::optional<EQuibError> noDefault = RaisedError([&] { tovrel.SetChannel(TOutputChannel::chPrinter); });
  ASSERT_TRUE(noDefault.has_value());
  EXPECT_EQ(noDefault->ErrorNo(), 112);
  EXPECT_EQ(tovrel.Channel(), TOutputChannel::chPDF);
  // With a default printer the printer passes, and the printer canvas is made.
  printers.defaultPrinter = "Office";
  tovrel.SetChannel(TOutputChannel::chPrinter);
  EXPECT_EQ(tovrel.Channel(), TOutputChannel::chPrinter);
  EXPECT_EQ(OutputChannelInfo(TOutputChannel::chPrinter).CanvasClass, "TPrinterCanvas");
}

TEST_F(TovrelChannelTest, TheOutputNameTakesTheExtensionOfTheNewChannel) {
  // A name the image channel gave: the PDF canvas puts its own extension.
  TTovrel display;
  display.BuildOutputFileName({}, File("report.jpg").string(), ".jpg", ImageFileExtensions);
  display.SetChannel(TOutputChannel::chPDF);
  EXPECT_EQ(display.OutputFileName(), File("report.pdf").string());
  // The same channel's extension stays.
  display.SetChannel(TOutputChannel::chPDF);
  EXPECT_EQ(display.OutputFileName(), File("report.pdf").string());

  // A name no channel takes is refused before anything changes.
  TTovrel other;
  other.BuildOutputFileName({}, File("report.abc").string(), ".abc", ".abc");
  const std::optional<EQuibError> error = RaisedError([&] { other.SetChannel(TOutputChannel::chPDF); });
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->ErrorNo(), 101);
  EXPECT_EQ(other.Channel(), TOutputChannel::chDisplay);
  EXPECT_FALSE(other.HasCanvas());
}

TEST_F(TovrelChannelTest, AComponentMadeInCodeStartsWithTheDefaults) {
  TTovrel fresh;
  EXPECT_EQ(fresh.Channel(), TOutputChannel::chDisplay);
  EXPECT_TRUE(fresh.Collate());
  EXPECT_EQ(fresh.ColorMode(), TPrinterColorMode::clDriverSetting);
  EXPECT_EQ(fresh.Copies(), 1);
  EXPECT_EQ(fresh.DisplayFitMode(), TDisplayFitMode::ftDefault);
  EXPECT_EQ(fresh.DuplexMode(), TDuplexMode::dpDriverSetting);
  EXPECT_EQ(fresh.ExplorerTabs(), TTovrelExplorerTabs::All());
  EXPECT_TRUE(fresh.ExplorerTabs().Contains(TTovrelExplorerTab::tbSignature));
  EXPECT_EQ(fresh.PaperTrayName(), "");
  EXPECT_EQ(fresh.PrinterName(), "");
  EXPECT_EQ(fresh.PrintQuality(), TPrintQuality::qlDriverSetting);
  EXPECT_FALSE(fresh.ShowEmptyViewer());
  EXPECT_TRUE(fresh.ShowExplorer());
  EXPECT_TRUE(fresh.ShowHint());
  EXPECT_TRUE(fresh.ShowToolBar());
  EXPECT_FALSE(fresh.ShrinkToMargins());
  EXPECT_TRUE(fresh.SynchronizeChannels());
  EXPECT_TRUE(fresh.SmartStretchDraw());
  EXPECT_EQ(fresh.Zoom(), 100);
  EXPECT_EQ(fresh.StartPage(), 1);
  EXPECT_EQ(fresh.EndPage(), 0);
  EXPECT_EQ(fresh.DisplayPageNumber(), -1);
  EXPECT_FALSE(fresh.Displaying());
  EXPECT_NE(fresh.Recorder(), nullptr);
  EXPECT_EQ(fresh.ProductName(), "Pramolis All Omnitrel");
  EXPECT_EQ(fresh.ProductTitle(), "All Omnitrel");
  EXPECT_TRUE(fresh.IsMultiChannel());
  EXPECT_EQ(TTovrel::CreateInstance()->Recorder(), nullptr);

  // Without the viewer library's display canvas installed (as in this
  // test), the display channel has no canvas: a document on it says so.
  // With it installed, the component has it from its set-up (the viewer's
  // tests show that).
  EXPECT_FALSE(fresh.HasCanvas());
  const std::optional<EQuibError> error = RaisedError([&] { fresh.BeginDoc(); });
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->ErrorNo(), 42);
  EXPECT_EQ(error->Param1(), "Channel");
  EXPECT_FALSE(fresh.Active());
}

TEST_F(TovrelChannelTest, AComponentFromStoredSettingsIsSetUpWhenLoaded) {
  printers.AddPrinter("Office", {{"Upper Tray", 1, "InputSlot", "Upper"}, {"Lower Tray", 2, "InputSlot", "Lower"}});
  printers.AddPrinter("Lab");
  printers.defaultPrinter = "Lab";

  TTovrel stored{TLoadingStoredSettings{}};
  stored.SetChannel(TOutputChannel::chPDF);
  EXPECT_FALSE(stored.HasCanvas());
  stored.SetPrinterName("Office");
  stored.SetPaperTrayName("lower tray");
  // A stored fit mode wins over a stored zoom.
  stored.SetDisplayFitMode(TDisplayFitMode::ftWidth);
  stored.SetZoom(50);
  EXPECT_EQ(stored.DisplayFitMode(), TDisplayFitMode::ftWidth);
  EXPECT_EQ(stored.Zoom(), 100);
  EXPECT_EQ(stored.PrinterIndex(), 1);  // the default printer until set up

  stored.Loaded();
  EXPECT_NE(dynamic_cast<TPdfCanvas*>(&stored.Canvas()), nullptr);
  EXPECT_NE(stored.Recorder(), nullptr);
  EXPECT_EQ(stored.PrinterName(), "Office");
  EXPECT_EQ(stored.PrinterIndex(), 0);
  // Choosing the printer put the tray back to the driver's choice; the
  // stored tray is chosen again.
  EXPECT_EQ(stored.PaperTrayName(), "lower tray");
  EXPECT_EQ(stored.PaperTrayID(), 2);
  // At run time a zoom resets the fit mode.
  stored.SetZoom(75);
  EXPECT_EQ(stored.DisplayFitMode(), TDisplayFitMode::ftDefault);
  EXPECT_EQ(stored.Zoom(), 75);
}

TEST_F(TovrelChannelTest, TheReferenceDeviceIsMadeOncePerProcessFromTheFirstPrinter) {
  // Other tests of this process may have made it already; it then stays.
  const platform::PrinterDevice* before = ReferenceDevice();
  const std::optional<platform::PrinterDevice> made = before ? std::optional(*before) : std::nullopt;

  printers.printers.clear();
  { TTovrel withoutPrinters; }
  if (!made) {
    EXPECT_EQ(ReferenceDevice(), nullptr);
  }

  printers.AddPrinter("First");
  printers.AddPrinter("Second");
  printers.devices["First"].ResolutionX = 1200;
  { TTovrel first; }
  ASSERT_NE(ReferenceDevice(), nullptr);
  EXPECT_EQ(ReferenceDevice()->ResolutionX, made ? made->ResolutionX : 1200);

  printers.devices["First"].ResolutionX = 300;
  { TTovrel second; }
  EXPECT_EQ(ReferenceDevice()->ResolutionX, made ? made->ResolutionX : 1200);
}

TEST_F(TovrelChannelTest, ZoomIsBoundedAndViewerSettingsAreKept) {
  for (const int refused : {0, -5, TTovrel::MaxZoom + 1}) {
    const std::optional<EQuibError> error = RaisedError([&] { tovrel.SetZoom(refused); });
    ASSERT_TRUE(error.has_value()) << refused;
    EXPECT_EQ(error->ErrorNo(), 42);
    EXPECT_EQ(error->Param1(), "Zoom");
  }
  EXPECT_EQ(tovrel.Zoom(), 100);
  tovrel.SetZoom(TTovrel::MaxZoom);
  EXPECT_EQ(tovrel.Zoom(), TTovrel::MaxZoom);
  tovrel.SetZoom(TTovrel::MinZoom);
  EXPECT_EQ(tovrel.Zoom(), TTovrel::MinZoom);

  TTovrelExplorerTabs tabs{TTovrelExplorerTab::tbBookmarks, TTovrelExplorerTab::tbNotes};
  tovrel.SetExplorerTabs(tabs);
  EXPECT_EQ(tovrel.ExplorerTabs().ToByte(), 0b10010);
  tovrel.SetDisplayHostHandle(0x4A);
  EXPECT_EQ(tovrel.DisplayHost(), nullptr);
  EXPECT_EQ(tovrel.DisplayHostHandle(), 0x4AU);
  // Without a viewer, closing the display and choosing a page do nothing.
  tovrel.CloseDisplay();
  tovrel.SetDisplayPageNumber(2);
  EXPECT_EQ(tovrel.DisplayPageNumber(), -1);
}

}  // namespace
}  // namespace quib::testing
