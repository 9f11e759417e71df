#pragma once
// What the image tests share: a PDF document of a 1200 by 1200 point page
// with the content classes registered, file names as the engine takes
// them; the errors a call raises are in RaisedError.h.

#include <functional>
#include <string>

#include "docengine/content/canvas/ContentClasses.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/text/AnsiText.h"
#include "tests/docengine/support/PdfContentTestSupport.h"
#include "tests/docengine/support/RaisedError.h"

namespace quib::testing {

class ImagePageTest : public PdfContentTest {
 protected:
  ImagePageTest() {
    RegisterContentClasses();
    quib.SetPageWidth(1200);
    quib.SetPageHeight(1200);
  }
  static std::u16string Name(const fs::path& path) { return Utf8ToUnicode(path.string()); }
};

}  // namespace quib::testing
