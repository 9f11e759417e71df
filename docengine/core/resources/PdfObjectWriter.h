#pragma once
// What the engine core's PDF writers (resources, bookmarks, triggers) need
// of the PDF canvas: its object operations, its page objects and its value
// encoders.
// The PDF canvas implements it; a resource finds it on the component's
// canvas and refuses to write PDF to any other canvas.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace quib {

class TPdfObjectWriter {
 public:
  // The next object number, reserved for an object written later with
  // BeginReservedObject.
  virtual std::int32_t NewObjNo() = 0;
  // Starts a dictionary object ("n 0 obj", "<<") and returns its number.
  virtual std::int32_t BeginObject() = 0;
  // Starts the dictionary object of a reserved number; aObjNo.
  virtual std::int32_t BeginReservedObject(std::int32_t aObjNo) = 0;
  // One line of the output (a line feed follows it).
  virtual void EmitLine(std::string_view aLine) = 0;
  // Ends a dictionary object (">>", "endobj").
  virtual void EndDictObject() = 0;
  // The object numbers of the pages written so far, the first page first.
  virtual std::span<const std::int32_t> PageObjNos() const = 0;
  // A length in document units as a PDF number of points.
  virtual std::string PdfLength(std::int32_t x) const = 0;
  // A y in document units (from the top of the page) as a PDF number of
  // points from the bottom.
  virtual std::string PdfY(std::int32_t y) const = 0;
  // 8-bit text as a literal string "(...)" of object aObjNo (encrypted with
  // its key when the file is).
  virtual std::string PdfLiteralString(std::string_view aBytes, std::int32_t aObjNo) const = 0;
  // A text of object aObjNo in the document's text encoding.
  virtual std::string PdfTextString(std::u16string_view aText, std::int32_t aObjNo) const = 0;
  // A name a reader lists as text (a layer group's, a topic's) as a text
  // string of object aObjNo: in PDFDocEncoding where that holds every
  // character, else in UTF-16, under either text encoding.
  virtual std::string PdfNameTextString(std::u16string_view aName, std::int32_t aObjNo) const = 0;
  // The entries of the action that goes to a link target, strings of object
  // aObjNo; nothing for an empty target.
  virtual void WriteLinkAction(std::u16string_view aLink, std::int32_t aObjNo) = 0;

  // A point in PDF user space: x, a blank, y.
  std::string PdfPoint(std::int32_t x, std::int32_t y) const { return PdfLength(x) + " " + PdfY(y); }

 protected:
  ~TPdfObjectWriter() = default;
};

// A reference to object n: "n 0 R".
inline std::string ObjRef(std::int32_t n) { return std::to_string(n) + " 0 R"; }

}  // namespace quib
