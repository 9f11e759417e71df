// Fuzz target over rich text: the input is RTF (or plain text) read into
// the rich-text model, saved and read again, edited, and then drawn as a
// text object into a PDF document in memory, breaking over pages, with its
// recording replayed. The first byte chooses the settings (a paragraph
// selection, wrapping, always showing, rectangle width); the rest is the
// text. Refused bytes end in the reader's error or one of the engine's own;
// a crash, a sanitizer report, a model that does not read back the same or
// any other exception is a fault.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "docengine/content/canvas/ContentClasses.h"
#include "docengine/content/text/RichTextDriver.h"
#include "docengine/content/text/Text.h"
#include "docengine/core/errors/QuibError.h"
#include "fuzz/DocumentFuzzing.h"
#include "fuzz/FuzzRequire.h"
#include "fuzz/RichTextChecks.h"
#include "platform/richtext/RtfReader.h"
#include "platform/richtext/RtfWriter.h"

namespace {

using namespace quib;
using TStatus = TQuibVisualObjectStatus;

constexpr int PagesAtMost = 6;

void Draw(TQuib& aQuib, std::uint8_t aSettings, const platform::RichText& aText) {
  TQuibCanvas& canvas = aQuib.Canvas();
  TQuibText& object = canvas.CreateText(u"FontName=DejaVu Sans;FontSize=10");
  TQuibRichTextSource source(aText);
  if ((aSettings & 0x03) == 0) {
    object.Assign(source, TQuibVariant::Integer(aSettings >> 5));
  } else {
    object.Assign(source);
  }
  object.SetWrapable((aSettings & 0x04) == 0);
  object.SetAlwaysShow((aSettings & 0x08) != 0);
  const TRect room{40, 40, 80 + 30 * (aSettings >> 4), 500};
  TStatus status = object.Put(room);
  for (int page = 1; status == TStatus::stBroken && page < PagesAtMost; ++page) {
    aQuib.NewPage();
    status = object.Continue(room);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  quib::fuzzing::PrepareDocuments();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  RegisterContentClasses();
  platform::RichText text;
  if (!fuzzing::ReadRichTextChecked(data, size, text)) return 0;

  fuzzing::TMemoryDocument document;
  TQuib& quib = document.Quib();
  quib.SetTextEncoding(TTextEncoding::tcUnicode);
  quib.SetLengthUnit(TLengthUnit::luPoint);
  try {
    quib.BeginDoc();
    Draw(quib, data[0], text);
    quib.EndDoc();
  } catch (const EQuibError&) {
    fuzzing::AbortIfActive(quib);
    return 0;
  }
  // The recording of the texts is read back by the player.
  fuzzing::RequireRecordingReads(quib);
  fuzzing::EditRichText(text, data[0]);
  return 0;
}
