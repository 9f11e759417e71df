// TPdfCanvas: how a viewer shows the document when it opens it: the
// viewer preferences dictionary, and the catalog's page mode (the side
// panel) and page layout.

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "docengine/core/document/Quib.h"
#include "docengine/pdf/PdfCanvas.h"

namespace quib {
namespace {

// The line of every preference, in the order they are written.
constexpr std::array<std::pair<TViewerPreference, std::string_view>, 8> PreferenceLines = {{
    {TViewerPreference::pfHideMenu, "/HideMenubar true"},
    {TViewerPreference::pfHideToolbar, "/HideToolbar true"},
    {TViewerPreference::pfHideScrollbars, "/HideWindowUI true"},
    {TViewerPreference::pfDisplayTitle, "/DisplayDocTitle true"},
    {TViewerPreference::pfCenterWindow, "/CenterWindow true"},
    {TViewerPreference::pfHideDefaultPrintScaling, "/PrintScaling/None"},
    {TViewerPreference::pfDuplex, "/Duplex/DuplexFlipLongEdge"},
    {TViewerPreference::pfPickTrayByPaperSize, "/PickTrayByPDFSize true"},
}};

// The catalog's names, by the settings' ordinals; empty for the viewer's
// own choice.
constexpr std::array<std::string_view, 5> PageModeNames = {"", "UseOutlines", "UseThumbs", "UseAttachments",
                                                           "UseOC"};
constexpr std::array<std::string_view, 6> PageLayoutNames = {"",             "OneColumn",     "TwoPageLeft",
                                                             "TwoColumnLeft", "TwoPageRight", "TwoColumnRight"};

}  // namespace

std::int32_t TPdfCanvas::WriteViewerPreferences() {
  const TViewerPreferences preferences = Quib().ViewerPreferences();
  if (preferences.Empty()) return 0;
  const std::int32_t objNo = BeginObject();
  for (const auto& [preference, line] : PreferenceLines) {
    if (preferences.Contains(preference)) EmitLine(line);
  }
  EndDictObject();
  return objNo;
}

void TPdfCanvas::WriteCatalogViewerEntries() {
  const TQuib& quib = Quib();
  if (const std::string_view mode = PageModeNames.at(static_cast<std::size_t>(quib.ViewerExplorerLayout()));
      !mode.empty()) {
    EmitLine("/PageMode/" + std::string(mode));
  }
  if (const std::string_view layout = PageLayoutNames.at(static_cast<std::size_t>(quib.ViewerPageLayout()));
      !layout.empty()) {
    EmitLine("/PageLayout/" + std::string(layout));
  }
}

}  // namespace quib
