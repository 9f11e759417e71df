#pragma once
// TDocumentHost, the document component as the rooms below it see it:
// styles measure against its page and length unit and abort its document,
// the recorder writes strings in its text encoding, rendering objects record
// through its recorder, resources write through its PDF canvas and
// locations note its page. The component implements it; styles, resources
// and the recorder hold it instead of the component, so that none of them
// includes the component.

#include <cstdint>
#include <string_view>

#include "docengine/core/errors/QuibMessages.h"
#include "docengine/core/settings/QuibEnums.h"

namespace quib {

class TPdfObjectWriter;
class TQuib;
class TQuibCanvas;
class TRecordWriter;

class TDocumentHost {
 public:
  // The component itself, handed on to the rooms above, which work with it
  // whole.
  virtual TQuib& Component() = 0;
  // The page canvas of the output channel; "000" while there is none.
  virtual TQuibCanvas& Canvas() const = 0;
  // The object writer of the PDF canvas; nullptr without a canvas and on a
  // canvas that writes no PDF.
  virtual TPdfObjectWriter* PdfObjectWriter() const = 0;
  // The writer of the component's recorder; nullptr until it has one.
  virtual TRecordWriter* RecordWriter() const = 0;

  virtual TTextEncoding TextEncoding() const = 0;
  // The current page as drawn, and its number, in document units.
  virtual int PageWidth() const = 0;
  virtual int PageHeight() const = 0;
  virtual std::int32_t PageNumber() const = 0;
  virtual int PointToUnit(long double points) const = 0;
  virtual double InchToUnit(long double inches) const = 0;

  // Abandons the open document (ignoring what that raises), then raises
  // the message.
  [[noreturn]] virtual void AbortDocument(TQuibMessage message, std::string_view param1 = {}) = 0;

 protected:
  TDocumentHost() = default;
  TDocumentHost(const TDocumentHost&) = default;
  TDocumentHost& operator=(const TDocumentHost&) = default;
  ~TDocumentHost() = default;
};

}  // namespace quib
