// TTovrel's life: construction and set-up, closing and destruction, and
// the settings that are only stored (print options, page range, viewer).

#include "docengine/devices/Tovrel.h"

#include <thread>

#include "docengine/content/canvas/ContentClasses.h"
#include "docengine/core/document/QuibCanvas.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/recording/QuibDocument.h"
#include "docengine/devices/OutputChannels.h"
#include "docengine/devices/ReferenceDevice.h"
#include "platform/ui/Ui.h"

namespace quib {
namespace {

// How long the wait for a closable canvas sleeps between two looks, after
// letting pending messages run.
constexpr std::chrono::milliseconds CloseRetryPause{10};

}  // namespace

TTovrel::TTovrel() : FActivePrinter(std::make_unique<platform::Printer>()) {
  RegisterContentClasses();
  SetSynchronizeChannels(true);
  SetUp();
}

TTovrel::TTovrel(TLoadingStoredSettings) : FActivePrinter(std::make_unique<platform::Printer>()) {
  RegisterContentClasses();
  SetSynchronizeChannels(true);
  BeginLoading();
}

TTovrel::~TTovrel() {
  WaitUntilClosable();
  ReleaseOutput();
  if (FDefaultPrinter) RestoreDefaultPrinter();
}

std::unique_ptr<TTovrel> TTovrel::CreateInstance() {
  auto instance = std::make_unique<TTovrel>();
  instance->FRecorder.reset();
  return instance;
}

void TTovrel::Loaded() {
  EndLoading();
  SetUp();
}

void TTovrel::SetUp() {
  // The tray named by the stored settings, chosen again once the printer
  // is: choosing the printer puts the tray back to the driver's choice.
  const TPaperTray storedTray = PendingPaperTray();
  FActivePrinter = std::make_unique<platform::Printer>();
  FPaperTrays.reset();
  // A channel whose canvas this build lacks (the display without the
  // viewer library's canvas installed) gets none here: choosing it, or
  // starting a document on it, reports that.
  if (HasOutputCanvas(FChannel)) CreateOutputCanvas();
  if (Recorder() == nullptr) CreateRecorder();
  if (!FPrinterName.empty()) SetPrinterName(std::string(FPrinterName));
  if (const auto* name = std::get_if<std::string>(&storedTray); name != nullptr && !name->empty()) {
    SetPaperTrayName(*name);
  } else if (const auto* number = std::get_if<std::int32_t>(&storedTray); number != nullptr && *number != 0) {
    SetPaperTrayID(*number);
  }
  MakeReferenceDevice();
  DefineBuiltInTools();
}

// ---- Closing ------------------------------------------------------------------------

bool TTovrel::WaitUntilClosable() {
  const auto start = std::chrono::steady_clock::now();
  while (true) {
    try {
      if (!HasCanvas() || Canvas().CanClose()) return true;
    } catch (...) {
      // A canvas that cannot answer is not kept open for it.
      return true;
    }
    if (std::chrono::steady_clock::now() - start >= CloseWaitTime) return false;
    try {
      platform::CurrentUi().ProcessPendingMessages();
    } catch (...) {
      // What a window's event raises is not the component's to report here.
    }
    std::this_thread::sleep_for(CloseRetryPause);
  }
}

void TTovrel::Close() {
  if (!WaitUntilClosable()) RaiseQuibError(TQuibMessage::AbnormalTermination);
  ReleaseOutput();
}

void TTovrel::ReleaseOutput() noexcept {
  try {
    Abort();
  } catch (...) {
  }
  SetCanvas(nullptr);
  FActivePrinter->AbortJob();
}

// ---- Stored settings --------------------------------------------------------------

void TTovrel::RefuseWhileActive(std::string_view aProperty) {
  if (Active()) AbortWithError(TQuibMessage::CannotModifyWhenActive, aProperty);
}

template <typename T>
void TTovrel::ChangePrintOption(T& field, T value, std::string_view aProperty) {
  RefuseWhileActive(aProperty);
  field = value;
}

void TTovrel::SetCollate(bool value) { ChangePrintOption(FCollate, value, "Collate"); }

void TTovrel::SetColorMode(TPrinterColorMode value) { ChangePrintOption(FColorMode, value, "ColorMode"); }

void TTovrel::SetCopies(std::int32_t value) {
  if (value <= 0) RaiseQuibError(TQuibMessage::InvalidPropertyValue, "Copies");
  ChangePrintOption(FCopies, value, "Copies");
}

void TTovrel::SetDuplexMode(TDuplexMode value) { ChangePrintOption(FDuplexMode, value, "DuplexMode"); }

void TTovrel::SetPrintQuality(TPrintQuality value) { ChangePrintOption(FPrintQuality, value, "PrintQuality"); }

void TTovrel::SetStartPage(std::int32_t value) { ChangePrintOption(FStartPage, std::max(value, 1), "StartPage"); }

void TTovrel::SetEndPage(std::int32_t value) { ChangePrintOption(FEndPage, std::max(value, 0), "EndPage"); }

void TTovrel::SetTiffCompressionScheme(TCompressionScheme value) {
  if (value == TCompressionScheme::csJpeg2000) {
    RaiseQuibError(TQuibMessage::InvalidPropertyValue, "TiffCompressionScheme");
  }
  FTiffCompressionScheme = value;
}

void TTovrel::SetDisplayHost(TDisplayHost* value) {
  if (Displaying()) AbortWithError(TQuibMessage::CannotModifyWhenDisplaying, "DisplayHost");
  FDisplayHost = value;
  FDisplayHostHandle = 0;
}

void TTovrel::SetDisplayHostHandle(TDisplayHostHandle value) {
  if (Displaying()) AbortWithError(TQuibMessage::CannotModifyWhenDisplaying, "DisplayHostHandle");
  FDisplayHostHandle = value;
  FDisplayHost = nullptr;
}

void TTovrel::SetZoom(int value) {
  // A stored fit mode wins over a stored zoom.
  if (Loading() && FDisplayFitMode != TDisplayFitMode::ftDefault) return;
  if (value < MinZoom || value > MaxZoom) RaiseQuibError(TQuibMessage::InvalidPropertyValue, "Zoom");
  FDisplayFitMode = TDisplayFitMode::ftDefault;
  FZoom = value;
  if (FViewer != nullptr) FViewer->Rezoom(false, true);
}

}  // namespace quib
