// Fuzz target over the environment's INI section: the input is an INI file
// whose [Environment] section the engine's settings are loaded from, as a
// program loads them, into a fresh environment. A value the engine cannot
// take ends the loading in its own error, the keys before it applied. What
// the settings drive is then drawn: the background and border of every
// border style, and the styles of tables, defined from their texts.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "docengine/core/environment/QuibEnvironment.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/styles/NamedStyles.h"
#include "docengine/core/styles/StyleContext.h"
#include "docengine/core/styles/StyleKinds.h"
#include "docengine/core/text/AnsiText.h"
#include "fuzz/DocumentFuzzing.h"
#include "fuzz/ScratchFile.h"

namespace {

using namespace quib;

// Draws with the style the definition makes; a definition the engine does
// not take is its error, and the document goes on.
void DrawDefined(TQuib& quib, std::u16string_view definition, std::int32_t top) {
  try {
    quib.Canvas().DefineStyle(u"Tried", definition);
    TRenderingManager& style = *quib.StyleContext().NamedStyles().FindStyle(u"Tried", TFindStyleMode::fsRaise);
    fuzzing::DrawWithStyle(quib.Canvas(), style, top);
  } catch (const EQuibError&) {
  }
}

void DrawWithEnvironment() {
  fuzzing::TMemoryDocument document;
  TQuib& quib = document.Quib();
  try {
    quib.BeginDoc();
    std::int32_t top = 100;
    for (const std::string_view border : BorderStyleNames) {
      if (!quib.Active()) break;
      DrawDefined(quib, u"BorderStyle=" + Utf8ToUnicode(border) + u";BorderWidth=20;BrushColor=200,220,255", top);
      top += 350;
      if (top > 2800) {
        quib.NewPage();
        top = 100;
      }
    }
    const TQuibEnvironment& environment = QuibEnvironment();
    for (const std::string* definition : {&environment.Table_Body_Header_Style, &environment.Table_Body_Footer_Style,
                                          &environment.Table_Detail_Style}) {
      if (!quib.Active()) break;
      DrawDefined(quib, Utf8ToUnicode(*definition), top);
      top += 350;
    }
    if (quib.Active()) quib.EndDoc();
  } catch (const EQuibError&) {
  }
  fuzzing::AbortIfActive(quib);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  quib::fuzzing::PrepareDocuments();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzz::TScratchFile file("environment.ini");
  file.Write(std::span(data, size));
  FreeQuibEnvironment();
  QuibEnvironment().LibraryPath = DZ_FUZZ_COMPANION_DIR;
  try {
    LoadEnvironment(file.Path().string(), "Environment");
  } catch (const EQuibError&) {
  }
  DrawWithEnvironment();
  return 0;
}
