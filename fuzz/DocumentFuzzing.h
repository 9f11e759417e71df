#pragma once
// What the targets that write a document share: the setting every document
// is made in (an A4 locale and the companion libraries of the build), a
// document written into memory, what a style's definition text carries,
// the drawing a style is tried with, the replay of a recorded call stream,
// and the end of a document that an engine error broke off.

#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "docengine/core/document/Quib.h"
#include "docengine/core/document/QuibCanvas.h"
#include "docengine/core/environment/CompanionLibraries.h"
#include "docengine/core/environment/QuibEnvironment.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/errors/QuibMessages.h"
#include "docengine/core/recording/QuibDocument.h"
#include "docengine/core/styles/RenderingManager.h"
#include "docengine/core/styles/StyleParams.h"
#include "docengine/core/text/ParamLines.h"
#include "docengine/core/text/TextUtils.h"
#include "fuzz/FuzzRequire.h"
#include "fuzz/MemoryPdfQuib.h"
#include "platform/ui/HeadlessUi.h"
#include "platform/system/Locale.h"

namespace quib::fuzzing {

// Made once per process, before the first document.
struct TDocumentSetting {
  TDocumentSetting() {
    platform::LocaleInfo info;
    info.PaperSize = 9;
    info.TempDirectory = "/tmp/";
    locale = std::make_unique<platform::ScopedLocale>(info);
    QuibEnvironment().LibraryPath = DZ_FUZZ_COMPANION_DIR;
  }
  std::unique_ptr<platform::ScopedLocale> locale;
};

// The setting, made on the first call and kept for the process.
inline const TDocumentSetting& DocumentSetting() {
  static const TDocumentSetting setting;
  return setting;
}

// What every document of the process shares, made once before the first
// input (LLVMFuzzerInitialize): the setting, the companion libraries bound,
// and the faces a document draws with resolved and opened by a first
// document, so that each input pays only for its own reading and what
// follows it.
inline void PrepareDocuments();

// A document an error left open is aborted, as a program would; an abort
// may report an error of its own.
inline void AbortIfActive(TQuib& aQuib) {
  try {
    if (aQuib.Active()) aQuib.Abort();
  } catch (const EQuibError&) {
  }
}

// Definition texts have no escape: each double quote toggles quoting as a
// text is read back, and items are trimmed. A text parameter is carried by
// its style's definition text when, written as that text writes it (in
// quotes when it holds a ";"), it reads back as one item with the same text.
// A text with an unpaired quote, with quotes that leave a ";" outside them,
// or with blanks at either end is not; a style that holds one is not carried
// by its definition text, which new pages record the canvas style by.
inline bool CarriedByDefinitionText(const std::u16string& value) {
  const std::u16string written = value.find(u';') == std::u16string::npos ? value : u"\"" + value + u"\"";
  const std::vector<std::u16string> items = SplitQuoted(u"Key=" + written + u";Next=0", u';');
  if (items.size() != 2) return false;
  std::u16string read = SplitParamLine(items[0]).second;
  if (read.size() >= 2 && read.front() == u'"' && read.back() == u'"') read = read.substr(1, read.size() - 2);
  return read == value;
}

inline bool DefinitionTextCarries(const TRenderingManager& style) {
  for (std::size_t param = 0; param < StyleParamTable.size(); ++param) {
    if (StyleParamTable[param].Kind != TStyleParamKind::Text) continue;
    if (!CarriedByDefinitionText(style.ParamDef(static_cast<TStyleParam>(param)))) return false;
  }
  return true;
}

// What content objects draw with a style: a line of text in it, and the
// background and border of the box around it, `aTop` down the page.
inline void DrawWithStyle(TQuibCanvas& aCanvas, TRenderingManager& aStyle, std::int32_t aTop) {
  const TRect box{100, aTop, 1500, aTop + 300};
  aCanvas.PaintBackground(box, aStyle);
  aCanvas.PaintBorder(box, aStyle);
  aCanvas.TextOut(150, aTop + 50, u"Absorption \u03b1 = 0.85 at 500 Hz");
}

// A component whose PDF canvas writes its document into memory and which
// records what it is asked to do, under a user interface without a screen
// that answers every warning at once. The interface lives as long as the
// component, whose end may still report.
class TMemoryDocument {
 public:
  TMemoryDocument() : FInstalled(FUi), FQuib(FOutput) { FQuib.CreateRecorder(); }
  TMemoryDocument(const TMemoryDocument&) = delete;
  TMemoryDocument& operator=(const TMemoryDocument&) = delete;

  TQuib& Quib() { return FQuib; }

 private:
  platform::HeadlessUi FUi{"Dezozoro"};
  platform::ScopedUi FInstalled;
  std::ostringstream FOutput;
  TMemoryPdfQuib FQuib;
};

inline void PrepareDocuments() {
  DocumentSetting();
  try {
    LoadQuibLib();
    LoadQuibAdvFeatures();
    TMemoryDocument document;
    TQuib& quib = document.Quib();
    quib.BeginDoc();
    quib.Canvas().TextOut(150, 150, u"Absorption \u03b1 = 0.85 at 500 Hz");
    quib.EndDoc();
  } catch (const EQuibError&) {
    // A library that cannot be bound is reported by the input that needs it.
  }
}

// Plays a recorded call stream as a loaded document is played: onto a
// memory document of its own, which records the replay afresh, and which
// the stream's end record ends when `aEndDocument` says so (otherwise the
// play stops there and the document is aborted). The player's error ends
// the play and is thrown on, once the document is ended or aborted.
inline void PlayRecording(std::span<const std::byte> aCode, bool aEndDocument = true) {
  TMemoryDocument target;
  TQuib& quib = target.Quib();
  // A loaded document: the component it replays onto is its own.
  TQuibDocument document(&quib);
  document.AssignCode(aCode);
  try {
    document.Play(quib, 1, std::numeric_limits<std::int32_t>::max(), /*ResetPlayer=*/true, /*ResetRecorder=*/false,
                  /*ResetPageCounters=*/true, /*DoEndDoc=*/aEndDocument);
  } catch (const EQuibError&) {
    AbortIfActive(quib);
    quib.FreePlayer();
    throw;
  }
  AbortIfActive(quib);
  quib.FreePlayer();
}

// The three digits of a numbered message.
inline std::uint16_t MessageCode(TQuibMessage aMessage) {
  const std::string_view text = QuibMessageText(aMessage);
  return static_cast<std::uint16_t>((text[0] - '0') * 100 + (text[1] - '0') * 10 + (text[2] - '0'));
}

// The recording of a document the engine ended, and so wrote itself, must
// be read by the player: its records, and the style texts and names in them.
// The replay is not ended: the document was written once already, and the
// play target ends what it plays.
// What the replay draws may still fail as drawing does, since the replay
// need not draw with the same font: a new page records the canvas style by
// its definition text, which stands without the parent the style may have
// had, so a later change of that parent shows only where it was made.
inline void RequireRecordingReads(const TQuib& aQuib) {
  try {
    PlayRecording(aQuib.Recorder()->Code(), /*aEndDocument=*/false);
  } catch (const EQuibError& error) {
    for (const TQuibMessage unread : {TQuibMessage::FileCorrupted, TQuibMessage::InvalidStyleParameter,
                                      TQuibMessage::StyleNotFound, TQuibMessage::CircularStyleReference,
                                      TQuibMessage::InvalidName}) {
      fuzz::Require(error.ErrorNo() != MessageCode(unread),
                    std::string("the player reads the document's recording: ") + error.what());
    }
  }
}

}  // namespace quib::fuzzing
