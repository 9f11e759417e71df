#include "platform/print/CupsPrintSystem.h"

#include <cups/cups.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

// The PPD interface is the only way to the tray names a driver gives; CUPS
// marks it as on its way out.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <cups/ppd.h>
#pragma GCC diagnostic pop

namespace platform {
namespace {

// Tray kinds with the numbers Windows gives them (DMBIN_*), by the
// keywords PPD files and IPP printers name them with (letter case, "-" and
// "_" aside).
struct TrayKind {
  std::string_view Keyword;
  int Number;
};
constexpr std::array<TrayKind, 16> TrayKinds = {{
    {"upper", 1},         {"top", 1},          {"onlyone", 1},      {"lower", 2},
    {"bottom", 2},        {"middle", 3},       {"manual", 4},       {"envelope", 5},
    {"envmanual", 6},     {"auto", 7},         {"tractor", 8},      {"smallformat", 9},
    {"largeformat", 10},  {"largecapacity", 11}, {"cassette", 14}, {"formsource", 15},
}};
// The first number of trays of no known kind (DMBIN_USER).
constexpr int FirstDriverTrayNumber = 256;

// The resolution CUPS gives a printer whose driver names none.
constexpr int AssumedResolution = 300;

// IPP print-quality values.
constexpr std::string_view IppQualityDraft = "3";
constexpr std::string_view IppQualityNormal = "4";
constexpr std::string_view IppQualityHigh = "5";

std::string TrayKey(std::string_view keyword) {
  std::string key;
  for (const char c : keyword) {
    if (c != '-' && c != '_') key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return key;
}

// The destination list of the scheduler, freed with the object.
class CupsDestinations {
 public:
  CupsDestinations() : count_(cupsGetDests2(CUPS_HTTP_DEFAULT, &dests_)) {}
  ~CupsDestinations() { cupsFreeDests(count_, dests_); }
  CupsDestinations(const CupsDestinations&) = delete;
  CupsDestinations& operator=(const CupsDestinations&) = delete;

  std::span<cups_dest_t> All() const { return {dests_, static_cast<std::size_t>(std::max(count_, 0))}; }
  // The destination of a "queue" or "queue/instance" name; nullptr when none.
  cups_dest_t* Find(std::string_view printer) const {
    const std::size_t slash = printer.find('/');
    const std::string queue(printer.substr(0, slash));
    const std::string instance = slash == std::string_view::npos ? std::string() : std::string(printer.substr(slash + 1));
    return cupsGetDest(queue.c_str(), instance.empty() ? nullptr : instance.c_str(), count_, dests_);
  }

 private:
  cups_dest_t* dests_ = nullptr;
  int count_ = 0;
};

std::string DestinationName(const cups_dest_t& dest) {
  std::string name = dest.name;
  if (dest.instance != nullptr) name += std::string("/") + dest.instance;
  return name;
}

// What the scheduler says a destination supports, freed with the object.
class DestinationInfo {
 public:
  explicit DestinationInfo(cups_dest_t* dest)
      : dest_(dest), info_(dest != nullptr ? cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest) : nullptr) {}
  ~DestinationInfo() { cupsFreeDestInfo(info_); }
  DestinationInfo(const DestinationInfo&) = delete;
  DestinationInfo& operator=(const DestinationInfo&) = delete;

  bool Valid() const { return info_ != nullptr; }
  ipp_attribute_t* Supported(const char* option) const {
    return cupsFindDestSupported(CUPS_HTTP_DEFAULT, dest_, info_, option);
  }
  ipp_attribute_t* Default(const char* option) const {
    return cupsFindDestDefault(CUPS_HTTP_DEFAULT, dest_, info_, option);
  }
  bool SupportsValue(const char* option, std::string_view value) const {
    ipp_attribute_t* supported = Supported(option);
    for (int i = 0; supported != nullptr && i < ippGetCount(supported); ++i) {
      const char* text = ippGetString(supported, i, nullptr);
      if (text != nullptr && value == text) return true;
    }
    return false;
  }
  std::string Localized(const char* option, const char* value) const {
    const char* text = cupsLocalizeDestValue(CUPS_HTTP_DEFAULT, dest_, info_, option, value);
    return text != nullptr ? text : value;
  }
  // The sheet of a size in hundredths of a millimetre with its margins, or
  // the default sheet for a size of 0.
  std::optional<cups_size_t> Sheet(int widthHundredths, int lengthHundredths) const {
    cups_size_t size{};
    const int found =
        widthHundredths > 0 && lengthHundredths > 0
            ? cupsGetDestMediaBySize(CUPS_HTTP_DEFAULT, dest_, info_, widthHundredths, lengthHundredths, 0, &size)
            : cupsGetDestMediaDefault(CUPS_HTTP_DEFAULT, dest_, info_, 0, &size);
    if (found == 0) return std::nullopt;
    return size;
  }

 private:
  cups_dest_t* dest_;
  cups_dinfo_t* info_;
};

int ResolutionOf(const DestinationInfo& info) {
  ipp_attribute_t* resolution = info.Default("printer-resolution");
  if (resolution == nullptr || ippGetCount(resolution) == 0) return AssumedResolution;
  int y = 0;
  ipp_res_t units = IPP_RES_PER_INCH;
  const int x = ippGetResolution(resolution, 0, &y, &units);
  const int perInch = units == IPP_RES_PER_CM ? static_cast<int>(std::lround(x * 2.54)) : x;
  return perInch > 0 ? perInch : AssumedResolution;
}

int HundredthsToPixels(int hundredths, int resolution) {
  return static_cast<int>(std::lround(static_cast<double>(hundredths) * resolution / 2540.0));
}

// The tray choices of the queue's PPD file as (keyword, text); nothing for
// a printer without a PPD or without an InputSlot option.
std::vector<std::pair<std::string, std::string>> PpdTrayChoices(std::string_view printer) {
  std::vector<std::pair<std::string, std::string>> choices;
  const std::string queue(printer.substr(0, printer.find('/')));
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  const char* file = cupsGetPPD2(CUPS_HTTP_DEFAULT, queue.c_str());
  if (file == nullptr) return choices;
  // cupsGetPPD2 fetched a copy for us; it is ours to remove.
  const std::string copy = file;
  ppd_file_t* ppd = ppdOpenFile(copy.c_str());
  ::unlink(copy.c_str());
  if (ppd == nullptr) return choices;
  if (ppd_option_t* option = ppdFindOption(ppd, "InputSlot"); option != nullptr) {
    for (int i = 0; i < option->num_choices; ++i) {
      const ppd_choice_t& choice = option->choices[i];
      choices.emplace_back(choice.choice, choice.text[0] != '\0' ? choice.text : choice.choice);
    }
  }
  ppdClose(ppd);
#pragma GCC diagnostic pop
  return choices;
}

std::string CutTrayName(std::string name) {
  if (name.size() > MaxPaperTrayNameLength) name.resize(MaxPaperTrayNameLength);
  return name;
}

}  // namespace

int WellKnownTrayNumber(std::string_view keyword) {
  const std::string key = TrayKey(keyword);
  for (const TrayKind& kind : TrayKinds) {
    if (kind.Keyword == key) return kind.Number;
  }
  return 0;
}

std::vector<std::string> CupsPrintSystem::PrinterNames() {
  const CupsDestinations dests;
  std::vector<std::string> names;
  for (const cups_dest_t& dest : dests.All()) names.push_back(DestinationName(dest));
  return names;
}

std::string CupsPrintSystem::DefaultPrinterName() {
  const CupsDestinations dests;
  const std::span<cups_dest_t> all = dests.All();
  for (const cups_dest_t& dest : all) {
    if (dest.is_default != 0) return DestinationName(dest);
  }
  // A scheduler may hold queues without marking one the default (queues
  // added by hand, a scheduler of one's own): the desktop's print dialog
  // then offers the first, and so do we, rather than no printer at all.
  return all.empty() ? std::string() : DestinationName(all.front());
}

int CupsPrintSystem::Resolution(std::string_view printer) {
  const CupsDestinations dests;
  const DestinationInfo info(dests.Find(printer));
  return info.Valid() ? ResolutionOf(info) : 0;
}

std::optional<PrinterDevice> CupsPrintSystem::Device(std::string_view printer, const PrintSettings& settings) {
  const CupsDestinations dests;
  const DestinationInfo info(dests.Find(printer));
  if (!info.Valid()) return std::nullopt;
  const std::optional<cups_size_t> sheet = info.Sheet(settings.PaperWidthTenths * 10, settings.PaperHeightTenths * 10);
  if (!sheet) return std::nullopt;
  const int resolution = ResolutionOf(info);
  const auto pixels = [resolution](int hundredths) { return HundredthsToPixels(hundredths, resolution); };
  // A sheet turned for landscape turns its margins with it: the left margin
  // of the turned sheet is the portrait sheet's bottom one.
  int width = sheet->width;
  int length = sheet->length;
  int left = sheet->left;
  int top = sheet->top;
  int right = sheet->right;
  int bottom = sheet->bottom;
  if (settings.Landscape) {
    std::swap(width, length);
    const int portraitLeft = left;
    left = bottom;
    bottom = right;
    right = top;
    top = portraitLeft;
  }
  PrinterDevice device;
  device.ResolutionX = resolution;
  device.ResolutionY = resolution;
  device.SheetWidth = pixels(width);
  device.SheetHeight = pixels(length);
  device.PrintableLeft = pixels(left);
  device.PrintableTop = pixels(top);
  device.PrintableWidth = pixels(width - left - right);
  device.PrintableHeight = pixels(length - top - bottom);
  return device;
}

std::vector<PaperTray> CupsPrintSystem::PaperTrays(std::string_view printer) {
  std::vector<std::pair<std::string, std::string>> choices = PpdTrayChoices(printer);
  std::string option = "InputSlot";
  if (choices.empty()) {
    option = "media-source";
    const CupsDestinations dests;
    const DestinationInfo info(dests.Find(printer));
    ipp_attribute_t* sources = info.Valid() ? info.Supported("media-source") : nullptr;
    for (int i = 0; sources != nullptr && i < ippGetCount(sources); ++i) {
      const char* keyword = ippGetString(sources, i, nullptr);
      if (keyword != nullptr) choices.emplace_back(keyword, info.Localized("media-source", keyword));
    }
  }
  std::vector<PaperTray> trays;
  int nextDriverNumber = FirstDriverTrayNumber;
  for (auto& [keyword, text] : choices) {
    int number = WellKnownTrayNumber(keyword);
    const bool taken =
        std::ranges::any_of(trays, [number](const PaperTray& tray) { return tray.Number == number; });
    if (number == 0 || taken) number = nextDriverNumber++;
    trays.push_back({CutTrayName(std::move(text)), number, option, std::move(keyword)});
  }
  return trays;
}

PrinterCapabilities CupsPrintSystem::Capabilities(std::string_view printer) {
  const CupsDestinations dests;
  const DestinationInfo info(dests.Find(printer));
  PrinterCapabilities capabilities;
  if (!info.Valid()) return capabilities;
  capabilities.Duplex =
      info.SupportsValue("sides", "two-sided-long-edge") || info.SupportsValue("sides", "two-sided-short-edge");
  capabilities.ColorModes =
      info.SupportsValue("print-color-mode", "color") && info.SupportsValue("print-color-mode", "monochrome");
  ipp_attribute_t* qualities = info.Supported("print-quality");
  capabilities.QualityClasses = qualities != nullptr && ippGetCount(qualities) > 1;
  return capabilities;
}

bool CupsPrintSystem::ExecutePrintDialog(PrintDialogRequest&) { return false; }

std::unique_ptr<PrintJob> CupsPrintSystem::StartJob(std::string_view, std::string_view, const PrintSettings&) {
  return nullptr;
}

std::vector<std::pair<std::string, std::string>> CupsPrintSystem::JobOptions(std::string_view printer,
                                                                             const PrintSettings& settings) {
  std::vector<std::pair<std::string, std::string>> options;
  if (settings.TrayNumber != 0) {
    for (const PaperTray& tray : PaperTrays(printer)) {
      if (tray.Number == settings.TrayNumber) options.emplace_back(tray.Option, tray.Value);
    }
  }
  const PrinterCapabilities capabilities = Capabilities(printer);
  if (settings.Color != PrintColorMode::DriverSetting && capabilities.ColorModes) {
    options.emplace_back("print-color-mode", settings.Color == PrintColorMode::Monochrome ? "monochrome" : "color");
  }
  if (settings.Quality != PrintQualityClass::DriverSetting && capabilities.QualityClasses) {
    std::string_view quality = IppQualityNormal;
    if (settings.Quality == PrintQualityClass::High) quality = IppQualityHigh;
    if (settings.Quality == PrintQualityClass::Low || settings.Quality == PrintQualityClass::Draft) {
      quality = IppQualityDraft;
    }
    options.emplace_back("print-quality", quality);
  }
  return options;
}

}  // namespace platform
