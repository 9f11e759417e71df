#pragma once
// What the image tests share: a PDF document of a 1200 by 1200 point page
// with the content classes registered, file names as the engine takes
// them, and the number of the engine error a call raises.

#include <functional>
#include <string>

#include "docengine/content/ContentClasses.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/text/AnsiText.h"
#include "tests/docengine/PdfContentTestSupport.h"

namespace quib::testing {

// The engine error's number, with its text in *aMessage when given; -1
// when the call raises none.
inline int ErrorOf(const std::function<void()>& call, std::string* aMessage = nullptr) {
  try {
    call();
  } catch (const EQuibError& error) {
    if (aMessage != nullptr) *aMessage = error.what();
    return error.ErrorNo();
  }
  return -1;
}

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
