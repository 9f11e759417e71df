#pragma once
// What an output canvas paints of an interactive object (a note, an
// attachment, a media clip, a form field): the content objects of those
// kinds implement it, and the canvases receive it in
// DoPaintInteractiveObject. Device canvases tell the kinds apart by their
// classes; the PDF canvas writes the object's annotation through it.

namespace quib {

class TQuibResource;

class TQuibInteractiveOutput {
 public:
  // The embedded file or media data the object carries; nullptr when it
  // carries none.
  virtual TQuibResource* InteractiveResource() const = 0;
  // The annotation on the PDF canvas, written by the object's driver: its
  // object number first, so that what it writes can refer to it, then the
  // annotation itself.
  virtual void ReserveObjNo() = 0;
  virtual void WritePdf() = 0;

 protected:
  ~TQuibInteractiveOutput() = default;
};

}  // namespace quib
