#pragma once
// Shared set-up of the form-field tests: the concrete component on the PDF
// channel with the content classes registered, and what qpdf shows of the
// written form (the interactive form as JSON, one object).

#include <functional>
#include <string>

#include "docengine/content/canvas/ContentClasses.h"
#include "docengine/content/forms/Control.h"
#include "tests/docengine/support/PdfContentTestSupport.h"
#include "tests/docengine/support/TovrelTestSupport.h"

namespace quib::testing {

// The number and first parameter of the message a call raised; 0 and
// empty for none.
struct TRaisedMessage {
  int Number = 0;
  std::string Param;
};
inline TRaisedMessage RaisedMessage(const std::function<void()>& aCall) {
  try {
    aCall();
  } catch (const EQuibError& error) {
    return {error.ErrorNo(), error.Param1()};
  }
  return {};
}

class ControlPdfTest : public TovrelTest {
 protected:
  ControlPdfTest() { RegisterContentClasses(); }
  TQuibCanvas& Canvas() { return tovrel.Canvas(); }
  // The interactive form as qpdf reads it.
  std::string Json(const fs::path& aFile) {
    return RunTool("qpdf --json --json-key=acroform " + Quoted(aFile)).Output;
  }
  std::string Shown(const fs::path& aFile, std::int32_t aObjNo) {
    return RunTool("qpdf --show-object=" + std::to_string(aObjNo) + " " + Quoted(aFile)).Output;
  }
  // The field's annotation object.
  static std::int32_t ObjNo(const TQuibControl& aControl) { return aControl.GetDriver()->InteractiveObjNo(); }
};

}  // namespace quib::testing
