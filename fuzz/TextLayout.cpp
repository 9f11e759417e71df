// Fuzz target over the text object: the input is a text and its settings,
// laid out and drawn into a PDF document in memory, breaking over pages,
// and its recording replayed. The first two bytes choose the settings (a Format or a
// value, wrapping, always showing, alignment, direction, rectangle width,
// bullets); the rest, read as UTF-16 (little-endian pairs), is the text with
// its parameters. A text may end only in one of the engine's own errors; a
// crash, a sanitizer report or any other exception is a fault.

#include <cstddef>
#include <cstdint>
#include <string>

#include "docengine/content/canvas/ContentClasses.h"
#include "docengine/content/text/Text.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/text/AnsiText.h"
#include "fuzz/DocumentFuzzing.h"

namespace {

using namespace quib;
using TStatus = TQuibVisualObjectStatus;

// A text that runs over more pages than this is cut off.
constexpr int PagesAtMost = 8;
constexpr std::size_t CharactersAtMost = 4096;

void LayOut(TQuib& quib, std::uint8_t settings, std::uint8_t geometry, const std::u16string& text) {
  TQuibCanvas& canvas = quib.Canvas();
  static constexpr const char16_t* Alignments[] = {u"Left", u"Right", u"Center", u"FullJustify"};
  static constexpr const char16_t* Directions[] = {u"LeftToRight", u"RightToLeft", u"Auto"};
  std::u16string style = u"FontName=DejaVu Sans;FontSize=" + Utf8ToUnicode(std::to_string(6 + geometry % 16)) +
                         u";Alignment=" + Alignments[settings & 3] + u";TextDirection=" +
                         Directions[((settings >> 2) & 3) % 3];
  if ((settings & 0x10) != 0) style += u";Bullet=1.;FirstIndent=-20;LeftIndent=20";
  TQuibText& object = canvas.CreateText(style);
  if ((settings & 0x20) != 0) {
    object.SetFormat(text);
  } else {
    object.Assign(TQuibVariant::UString(TQuibRenderingObject::NoFile(text)));
  }
  object.SetParam(u"Name", TQuibVariant::UString(u"Smith"));
  object.SetParam(u"Price", TQuibVariant::Double(1234.5));
  object.SetWrapable((settings & 0x40) == 0);
  object.SetAlwaysShow((settings & 0x80) != 0);
  const std::int32_t right = 60 + 8 * (geometry >> 4) + (geometry & 0x0F);
  const TRect room{40, 40, 40 + right, 500};
  TStatus status = object.Put(room);
  for (int page = 1; status == TStatus::stBroken && page < PagesAtMost; ++page) {
    quib.NewPage();
    status = object.Continue(room);
  }
  // Right-to-left text through the canvas, laid out by a text object.
  canvas.SetTextDirection(TTextDirection::diRightToLeft);
  canvas.TextOut(300, 600, text.substr(0, 64));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  quib::fuzzing::PrepareDocuments();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  RegisterContentClasses();
  if (size < 2) return 0;
  std::u16string text;
  for (std::size_t i = 2; i + 1 < size && text.size() < CharactersAtMost; i += 2) {
    text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
  }
  fuzzing::TMemoryDocument document;
  TQuib& quib = document.Quib();
  quib.SetTextEncoding(TTextEncoding::tcUnicode);
  quib.SetLengthUnit(TLengthUnit::luPoint);
  try {
    quib.BeginDoc();
    LayOut(quib, data[0], data[1], text);
    quib.EndDoc();
  } catch (const EQuibError&) {
    fuzzing::AbortIfActive(quib);
    return 0;
  }
  // The recording of the texts is read back by the player.
  fuzzing::RequireRecordingReads(quib);
  return 0;
}
