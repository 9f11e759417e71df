#pragma once
// TQuibSourceObject, what a content object can take as an object source: a
// platform control, a graphic, a list of texts, a data set or another
// content object. It only gives those a common type; the drivers find out
// what the object is.

namespace quib {

class TQuibSourceObject {
 public:
  TQuibSourceObject() = default;
  virtual ~TQuibSourceObject() = default;
  TQuibSourceObject(const TQuibSourceObject&) = delete;
  TQuibSourceObject& operator=(const TQuibSourceObject&) = delete;
};

}  // namespace quib
