// Fuzz target over style definition texts: the input is UTF-8 lines, each
// one call a program makes with texts of its own:
//   name|definition          defines a named style from a definition text
//   name|parameter|value     sets one parameter of a named style
//   anything else            is the canvas style, a definition or a name
// each in an open document, drawn with after every line. A text the engine
// cannot take ends in its own error. A style that is taken must stand on
// its own: its definition text gives the same style again, and the
// recording of the document must play back without an error, since the
// engine wrote it. Both hold only for styles whose text parameters their
// definition texts can carry (see Carried): those texts have no escape for
// a double quote.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "docengine/core/AnsiText.h"
#include "docengine/core/NamedStyles.h"
#include "docengine/core/ParamLines.h"
#include "docengine/core/QuibError.h"
#include "docengine/core/QuibVariant.h"
#include "docengine/core/StyleContext.h"
#include "docengine/core/StyleParams.h"
#include "docengine/core/TextUtils.h"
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

// Definition texts have no escape: each double quote toggles quoting as a
// text is read back, and items are trimmed. A text parameter is carried by
// its style's definition text when, written as that text writes it (in
// quotes when it holds a ";"), it reads back as one item with the same text.
// A text with an unpaired quote, with quotes that leave a ";" outside them,
// or with blanks at either end is not.
bool Carried(const std::u16string& value) {
  const std::u16string written = value.find(u';') == std::u16string::npos ? value : u"\"" + value + u"\"";
  const std::vector<std::u16string> items = SplitQuoted(u"Key=" + written + u";Next=0", u';');
  if (items.size() != 2) return false;
  std::u16string read = SplitParamLine(items[0]).second;
  if (read.size() >= 2 && read.front() == u'"' && read.back() == u'"') read = read.substr(1, read.size() - 2);
  return read == value;
}

bool DefinitionTextCarries(const TRenderingManager& style) {
  for (std::size_t param = 0; param < StyleParamTable.size(); ++param) {
    if (StyleParamTable[param].Kind != TStyleParamKind::Text) continue;
    if (!Carried(style.ParamDef(static_cast<TStyleParam>(param)))) return false;
  }
  return true;
}

void RequireStandsOnItsOwn(const TRenderingManager& style) {
  if (!DefinitionTextCarries(style)) return;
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

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzzing::TDocumentSetting setting;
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
      try {
        TRenderingManager& style = Apply(quib, lines[i]);
        RequireStandsOnItsOwn(style);
        fuzzing::DrawWithStyle(quib.Canvas(), style, top);
      } catch (const EQuibError&) {
        // The next line is tried in what is left of the document.
      }
      top += 350;
      if (top > 2800 && quib.Active()) {
        // A new page records the canvas style by its definition text.
        carried = carried && DefinitionTextCarries(quib.Canvas().RenderingManager());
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
  if (ended && carried) fuzzing::RequireRecordingPlays(quib);
  return 0;
}
