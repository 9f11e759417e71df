/*
 * Changes the document component's settings and tests them against PDF/A, the selected PDF version
 * and an open document. A plain setter hands its field, value and optional check to ChangeSetting.
 * A setter with side effects calls AcceptChange, does its extra work and then calls StoreChange,
 * so a refusal leaves that work undone. StoreChange ends in RecordProperty, which writes a record
 * only for recorded properties and only while the canvas records. Some version limits are tested
 * by the setter itself, others wait for ApplyPdfVersionGates, so an accepted setting can still be
 * refused when a document starts.
 */
#include "docengine/core/document/Quib.h"

#include <array>
#include <string>

#include "docengine/core/settings/LengthUnits.h"
#include "docengine/core/streams/OutputFile.h"
#include "docengine/core/document/QuibCanvas.h"
#include "docengine/core/recording/QuibDocument.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/styles/StyleContext.h"
#include "docengine/core/environment/SystemLocale.h"

namespace quib {
namespace {

// A setting that needs a later PDF version than the one selected.
struct PdfVersionGate {
  // A plain function pointer, which keeps the table constexpr; the lambdas put here must therefore
  // capture nothing.
  bool (*Applies)(const TQuib& quib);
  std::string_view Feature;
  // The lowest version that passes: a gate for vsPDF15 lets 1.5 and later through.
  TPDFVersion Required;
};

bool Prefers(const TQuib& quib, TViewerPreference preference) {
  return quib.ViewerPreferences().Contains(preference);
}

using TVP = TViewerPreference;
using TEA = TEncryptionAlgorithm;

// Checked in this order when a document starts. The continuous double-page
// layouts need no later version.
constexpr std::array<PdfVersionGate, 12> PdfVersionGates = {{
    {[](const TQuib& q) { return Prefers(q, TVP::pfDisplayTitle); }, "DisplayTitle", TPDFVersion::vsPDF14},
    {[](const TQuib& q) { return Prefers(q, TVP::pfHideDefaultPrintScaling); }, "HideDefaultPrintScaling",
     TPDFVersion::vsPDF16},
    {[](const TQuib& q) { return Prefers(q, TVP::pfDuplex); }, "Duplex", TPDFVersion::vsPDF17},
    {[](const TQuib& q) { return Prefers(q, TVP::pfPickTrayByPaperSize); }, "PickTrayByPaperSize",
     TPDFVersion::vsPDF17},
    {[](const TQuib& q) { return q.EncryptionAlgorithm() == TEA::enRC128; }, "RC4 128-bit encryption",
     TPDFVersion::vsPDF14},
    {[](const TQuib& q) { return q.EncryptionAlgorithm() == TEA::enAES128; }, "AES encryption",
     TPDFVersion::vsPDF16},
    {[](const TQuib& q) { return q.EncryptionAlgorithm() == TEA::enPublicKey; }, "Public-key encryption",
     TPDFVersion::vsPDF14},
    {[](const TQuib& q) { return q.ViewerPageLayout() == TViewerPageLayout::pgDoublePageLeft; },
     "Double Page Left", TPDFVersion::vsPDF15},
    {[](const TQuib& q) { return q.ViewerPageLayout() == TViewerPageLayout::pgDoublePageRight; },
     "Double Page Right", TPDFVersion::vsPDF15},
    {[](const TQuib& q) { return q.ViewerExplorerLayout() == TViewerExplorerLayout::exAttachments; },
     "Show Attachments", TPDFVersion::vsPDF16},
    {[](const TQuib& q) { return q.ViewerExplorerLayout() == TViewerExplorerLayout::exLayers; }, "Show Layers",
     TPDFVersion::vsPDF16},
    {[](const TQuib& q) { return q.ViewerShowMode() == TViewerShowMode::shSlideShow; }, "Slide Show",
     TPDFVersion::vsPDF15},
}};

// The feature name under which slide-show settings ask for their version.
constexpr std::string_view SlideShowFeature = "SlideShow";

// What a deprecated image setting read from stored settings points to instead.
constexpr std::string_view ImageSettingReplacement = "CreateImage, CompressionPolicy, Compress";
constexpr std::string_view StretchSettingReplacement = "CreateImage, Alignment";

constexpr int MinJpegQuality = 1;
constexpr int MaxJpegQuality = 100;

}  // namespace

// FPointPerUnit has no default of its own and must match the one of FLengthUnit, luTenth; change
// both together.
TQuib::TQuib() : FPointPerUnit(PointsPerUnit(TLengthUnit::luTenth)) {
  SetPendingPaperSize(GetLocalePaperSize(), FPendingPage.PaperWidth, FPendingPage.PaperHeight);
  // Made once every other field holds its value: styles read the component.
  FStyleContext = std::make_unique<TStyleContext>(*this);
}

// ---- The common setter ------------------------------------------------------

void TQuib::CheckNotActive(TQuibProperty property) {
  // AbortWithError does not return, so coming back from here means the change may go ahead.
  const auto& rule = PropertyRule(property);
  if (rule.NotWhileActive && FActive) AbortWithError(TQuibMessage::CannotModifyWhenActive, rule.Name);
}

void TQuib::CreateRecorder() {
  // The old recorder is destroyed before the new one is built, so the two never exist together.
  // Pointers obtained from Recorder() earlier are dangling from here on, and FRecorder stays null
  // if the construction throws.
  FRecorder.reset();
  FRecorder = std::make_unique<TQuibDocument>(this);
}

TRecordWriter* TQuib::RecordWriter() const { return FRecorder.get(); }

void TQuib::RecordProperty(TQuibProperty property) {
  if (!PropertyRule(property).Recorded) return;
  // A component without a canvas has nothing to record to; the setting is already stored and
  // simply takes effect unrecorded.
  if (FCanvas == nullptr || !FCanvas->IsRecording(nullptr)) return;
  // FRecorder is not tested: a canvas that reports recording is taken to have a recorder behind
  // it.
  TQuibDocument& recorder = *FRecorder;
  switch (property) {
    case TQuibProperty::ImageCompressMode:
      recorder.WriteRecord<TQuibOpCode::ImageCompressMode>(FImageCompressMode);
      return;
    case TQuibProperty::JpegQuality:
      // The braces fix the recorded number at 32 bits and let the compiler reject a field type
      // that might not fit.
      recorder.WriteRecord<TQuibOpCode::JpegQuality>(std::int32_t{FJpegQuality});
      return;
    case TQuibProperty::SmartStretchDraw:
      recorder.WriteRecord<TQuibOpCode::SmartStretchDraw>(FSmartStretchDraw);
      return;
    case TQuibProperty::PageNumberFormat:
      // One record carries both formats, so a change of either writes the two together.
      recorder.WriteRecord<TQuibOpCode::PageNumberFormats>(FPageNumberFormat, FChapterNumberFormat);
      return;
    // Reached by a property whose rule says Recorded but which has no case above. Marking another
    // property as recorded therefore needs a case here too; the new value is already stored when
    // this raises.
    default:
      RaiseQuibError(TQuibMessage::InternalError, "TQuib.RecordProperty", PropertyRule(property).Name);
  }
}

void TQuib::WarnDeprecated(std::string_view property, std::string_view replacement,
                           std::string_view storedValue) {
  ShowWarning(TQuibMessage::DeprecatedProperty, property, replacement, storedValue);
}

// ---- Document information and output target ---------------------------------

void TQuib::SetAuthor(std::string_view value) { ChangeSetting(FAuthor, std::string(value), TQuibProperty::Author); }

// The view is turned into a std::string first because ChangeSetting deduces one type from both the
// field and the value.
void TQuib::SetKeywords(std::string_view value) {
  ChangeSetting(FKeywords, std::string(value), TQuibProperty::Keywords);
}

void TQuib::SetSubject(std::string_view value) {
  ChangeSetting(FSubject, std::string(value), TQuibProperty::Subject);
}

void TQuib::SetTitle(std::string_view value) { ChangeSetting(FTitle, std::string(value), TQuibProperty::Title); }

void TQuib::SetProducer(std::string_view value) {
  ChangeSetting(FProducer, std::string(value), TQuibProperty::Producer);
}

void TQuib::SetFileName(std::string_view value) {
  std::string name(value);
  if (!AcceptChange(FFileName, name, TQuibProperty::FileName, NoValueCheck{})) return;
  // Cleared only once the change is accepted: setting the same name again, or being refused, keeps
  // the name of the last output.
  FOutputFileName.clear();
  StoreChange(FFileName, std::move(name), TQuibProperty::FileName);
}

void TQuib::SetOutStream(std::ostream* value) { ChangeSetting(FOutStream, value, TQuibProperty::OutStream); }

std::string TQuib::TempDir() const {
  // A folder set by the program is returned exactly as it was given, with no separator added.
  if (!FTempDir.empty()) return FTempDir;
  return GetTempDirectory();
}

// ---- PDF options --------------------------------------------------------------

void TQuib::SetCompressionPolicy(TCompressionPolicy value) {
  ChangeSetting(FCompressionPolicy, value, TQuibProperty::CompressionPolicy);
}

void TQuib::SetTextEncoding(TTextEncoding value) {
  if (!AcceptChange(FTextEncoding, value, TQuibProperty::TextEncoding, NoValueCheck{})) return;
  // Unicode text is written with its glyphs, so its fonts must travel with it.
  if (value == TTextEncoding::tcUnicode) SetEmbedFonts(true);
  // Stored last, so the old encoding stays if switching on EmbedFonts raises. Going back to
  // another encoding leaves EmbedFonts on; it can then be switched off separately.
  StoreChange(FTextEncoding, value, TQuibProperty::TextEncoding);
}

void TQuib::SetEmbedFonts(bool value) {
  ChangeSetting(FEmbedFonts, value, TQuibProperty::EmbedFonts, [&] {
    if (value) return;
    // Only switching off is checked. When both reasons hold, PDF/A is the one named.
    if (FPDF_A) RaiseQuibError(TQuibMessage::FontEmbeddingMandatory, "PDF/A");
    if (FTextEncoding == TTextEncoding::tcUnicode) RaiseQuibError(TQuibMessage::FontEmbeddingMandatory, "Unicode");
  });
}

void TQuib::SetPDFVersion(TPDFVersion value) {
  ChangeSetting(FPDFVersion, value, TQuibProperty::PDFVersion, [&] {
    if (FPDF_A && value != TPDFVersion::vsPDF14) RaiseQuibError(TQuibMessage::NotInPdfA, PdfVersionName(value));
  });
}

void TQuib::SetPDF_A(bool value) {
  if (!AcceptChange(FPDF_A, value, TQuibProperty::PDF_A, NoValueCheck{})) return;
  if (value) {
    // These setters run while FPDF_A still holds false, and if one raises, PDF/A stays off. A
    // component with the default version goes from 1.6 to 1.4 here; switching PDF/A off later
    // restores neither the version, the font setting nor the encryption.
    SetPDFVersion(TPDFVersion::vsPDF14);
    SetEmbedFonts(true);
    if (FEncryptionAlgorithm != TEncryptionAlgorithm::enNone) {
      // Written directly to the field, and reported as a warning rather than an error, so the
      // switch to PDF/A still completes.
      FEncryptionAlgorithm = TEncryptionAlgorithm::enNone;
      ShowWarning(TQuibMessage::NotInPdfA, "Encryption");
    }
  }
  StoreChange(FPDF_A, value, TQuibProperty::PDF_A);
}

void TQuib::SetWantPageCount(bool value) {
  ChangeSetting(FWantPageCount, value, TQuibProperty::WantPageCount);
}

void TQuib::SetSynchronizeChannels(bool value) {
  ChangeSetting(FSynchronizeChannels, value, TQuibProperty::SynchronizeChannels);
}

// ---- PDF-version gates --------------------------------------------------------

void TQuib::RequirePdfVersion(TPDFVersion version, std::string_view feature) const {
  // Relies on TPDFVersion's values rising with the version. With 1.4 selected, a feature of 1.5
  // raises, while one of 1.4 passes.
  if (FPDFVersion < version) RaiseQuibError(TQuibMessage::PdfVersionRequired, feature, PdfVersionName(version));
}

void TQuib::ApplyPdfVersionGates() const {
  // With the default version 1.6, AES passes but the Duplex preference raises, since it needs 1.7.
  // The setters of viewer preferences and of page and explorer layout check no version, so this
  // loop is where theirs is tested.
  for (const auto& gate : PdfVersionGates) {
    if (gate.Applies(*this)) RequirePdfVersion(gate.Required, gate.Feature);
  }
}

// ---- Deprecated image settings ------------------------------------------------

void TQuib::SetImageCompressMode(TPdfCompressMode value) {
  // While loading, cpJpeg falls through to the normal setter: it is the default, so a stored
  // description holding it gives no warning.
  if (FLoading && value != TPdfCompressMode::cpJpeg) {
    WarnDeprecated("ImageCompressMode", ImageSettingReplacement, PdfCompressModeName(value));
    return;
  }
  ChangeSetting(FImageCompressMode, value, TQuibProperty::ImageCompressMode);
}

void TQuib::SetJpegQuality(int value) {
  // Tested before the range, so a stored quality of 0 gives a warning and is dropped, while a
  // program setting 0 gets an error.
  if (FLoading && value != DefaultJpegQuality) {
    WarnDeprecated("JpegQuality", ImageSettingReplacement, std::to_string(value));
    return;
  }
  ChangeSetting(FJpegQuality, value, TQuibProperty::JpegQuality, [&] {
    // Both limits are accepted: 1 and 100 pass, 0 and 101 raise.
    if (value < MinJpegQuality || value > MaxJpegQuality) {
      RaiseQuibError(TQuibMessage::InvalidPropertyValue, "JpegQuality");
    }
  });
}

void TQuib::SetSmartStretchDraw(bool value) {
  if (FLoading && !value) {
    WarnDeprecated("SmartStretchDraw", StretchSettingReplacement, "FALSE");
    return;
  }
  ChangeSetting(FSmartStretchDraw, value, TQuibProperty::SmartStretchDraw);
}

// ---- Slide show and viewer ----------------------------------------------------

void TQuib::SetSlideShowAutoLoop(bool value) {
  // The version is required for either value, but only when it changes: under PDF 1.4 setting the
  // default false again does nothing, while true raises.
  ChangeSetting(FSlideShowAutoLoop, value, TQuibProperty::SlideShowAutoLoop,
                [&] { RequirePdfVersion(TPDFVersion::vsPDF15, SlideShowFeature); });
}

void TQuib::SetSlideShowCanClick(bool value) {
  // The default is true, so under PDF 1.4 it is switching clicks off that raises.
  ChangeSetting(FSlideShowCanClick, value, TQuibProperty::SlideShowCanClick,
                [&] { RequirePdfVersion(TPDFVersion::vsPDF15, SlideShowFeature); });
}

void TQuib::SetViewerExplorerLayout(TViewerExplorerLayout value) {
  ChangeSetting(FViewerExplorerLayout, value, TQuibProperty::ViewerExplorerLayout);
}

void TQuib::SetViewerFitMode(TDisplayFitMode value) {
  ChangeSetting(FViewerFitMode, value, TQuibProperty::ViewerFitMode);
}

void TQuib::SetViewerPageLayout(TViewerPageLayout value) {
  ChangeSetting(FViewerPageLayout, value, TQuibProperty::ViewerPageLayout);
}

void TQuib::SetViewerPreferences(TViewerPreferences value) {
  ChangeSetting(FViewerPreferences, value, TQuibProperty::ViewerPreferences);
}

void TQuib::SetViewerShowMode(TViewerShowMode value) {
  const auto check = [&] {
    // PDF/A is tested first, so a slide show under PDF/A is refused for that reason and not for
    // its version.
    if (FPDF_A && value != TViewerShowMode::shNormal) RaiseQuibError(TQuibMessage::NotInPdfA, "ViewerShowMode");
    if (value == TViewerShowMode::shSlideShow) RequirePdfVersion(TPDFVersion::vsPDF15, SlideShowFeature);
  };
  if (!AcceptChange(FViewerShowMode, value, TQuibProperty::ViewerShowMode, check)) return;
  // Parameters made earlier are kept, and leaving the slide show mode later does not free them.
  // Making them before the store keeps the old mode if their construction throws.
  if (value == TViewerShowMode::shSlideShow && !FDefaultSlideParams) {
    FDefaultSlideParams = std::make_unique<TSlideParams>(*this);
  }
  StoreChange(FViewerShowMode, value, TQuibProperty::ViewerShowMode);
}

// ---- Page numbers ---------------------------------------------------------------

void TQuib::SetPageNumberFormat(TPageNumberFormat aPageFormat, TPageNumberFormat aChapterFormat) {
  // Goes around the common setter: nothing is compared or refused, so the call is accepted while a
  // document is open and writes a record even when both formats are unchanged.
  FPageNumberFormat = aPageFormat;
  FChapterNumberFormat = aChapterFormat;
  RecordProperty(TQuibProperty::PageNumberFormat);
}

}  // namespace quib
