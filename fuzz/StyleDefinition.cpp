// Fuzz target over style definition texts: the input is UTF-8 lines, each
// one call a program makes with texts of its own:
//   name|definition          defines a named style from a definition text
//   name|parameter|value     sets one parameter of a named style
//   anything else            is the canvas style, a definition or a name
// each in an open document, drawn with after every line. A text the engine
// cannot take ends in its own error. A style that is taken must stand on
// its own: its definition text gives the same style again. The recording of
// the document, which the engine wrote, must be read by the player. Both
// hold for styles whose text parameters definition texts can carry (see
// fuzzing::DefinitionTextCarries).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "docengine/core/errors/QuibError.h"
#include "docengine/core/styles/NamedStyles.h"
#include "docengine/core/styles/StyleContext.h"
#include "docengine/core/text/AnsiText.h"
#include "docengine/core/values/QuibVariant.h"
#include "fuzz/DocumentFuzzing.h"
#include "fuzz/FuzzRequire.h"

namespace {

using namespace quib;

// Lines beyond these add nothing the first ones could not.
constexpr std::size_t LinesRead = 48;

std::vector<std::u16string_view> Split(std::u16string_view text, char16_t separator) {
  std::vector<std::u16string_view> parts;
  for (;;) {
    const std::size_t at = text.find(separator);
    parts.push_back(text.substr(0, at));
    if (at == std::u16string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

void RequireStandsOnItsOwn(const TRenderingManager& style) {
  if (!fuzzing::DefinitionTextCarries(style)) return;
  const std::u16string def = style.StyleDef();
  TRenderingManager copy(style.Context());
  try {
    copy.LoadFromStyleDef(def, nullptr);
  } catch (const EQuibError& error) {
    fuzz::Require(false, std::string("a style's definition text loads: ") + error.what());
  }
  const std::u16string again = copy.StyleDef();
  fuzz::Require(again == def, "a style's definition text gives the same style: " + UnicodeToUtf8(def) + " gives " +
                                  UnicodeToUtf8(again));
}

// One line's call; the style it made or changed, which is drawn with.
TRenderingManager& Apply(TQuib& quib, std::u16string_view line) {
  TQuibCanvas& canvas = quib.Canvas();
  const std::vector<std::u16string_view> parts = Split(line, u'|');
  if (parts.size() == 1) {
    canvas.SetStyle(line);
    return canvas.RenderingManager();
  }
  if (parts.size() == 2) {
    canvas.DefineStyle(parts[0], parts[1]);
  } else {
    canvas.DefineStyle(parts[0], parts[1], TQuibVariant::UString(std::u16string(parts[2])));
  }
  return *quib.StyleContext().NamedStyles().FindStyle(parts[0], TFindStyleMode::fsRaise);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  quib::fuzzing::PrepareDocuments();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::u16string text = Utf8ToUnicode(std::string_view(reinterpret_cast<const char*>(data), size));

  fuzzing::TMemoryDocument document;
  TQuib& quib = document.Quib();
  bool ended = false;
  bool carried = true;
  try {
    quib.BeginDoc();
    std::int32_t top = 100;
    const std::vector<std::u16string_view> lines = Split(text, u'\n');
    for (std::size_t i = 0; i < lines.size() && i < LinesRead && quib.Active(); ++i) {
      // A line the engine refuses is not recorded; the next one is tried.
      TRenderingManager* style = nullptr;
      try {
        style = &Apply(quib, lines[i]);
      } catch (const EQuibError&) {
      }
      if (style != nullptr) {
        RequireStandsOnItsOwn(*style);
        try {
          fuzzing::DrawWithStyle(quib.Canvas(), *style, top);
        } catch (const EQuibError&) {
        }
      }
      top += 350;
      if (top > 2800 && quib.Active()) {
        // A new page records the canvas style by its definition text.
        carried = carried && fuzzing::DefinitionTextCarries(quib.Canvas().RenderingManager());
        quib.NewPage();
        top = 100;
      }
    }
    if (quib.Active()) {
      quib.EndDoc();
      ended = true;
    }
  } catch (const EQuibError&) {
  }
  fuzzing::AbortIfActive(quib);
  if (ended && carried) fuzzing::RequireRecordingReads(quib);
  return 0;
}
