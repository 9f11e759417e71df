#pragma once
// A list of content objects that owns them: the children of an object, or
// the top-level objects a canvas owns (the persistent ones until the next
// document, the temporary ones until their maker frees them or, when it
// does not, the next document).

#include <cstddef>
#include <memory>
#include <vector>

namespace quib {

class TQuibVisualObject;

class TQuibVisualObjectList {
 public:
  TQuibVisualObjectList();
  ~TQuibVisualObjectList();
  TQuibVisualObjectList(const TQuibVisualObjectList&) = delete;
  TQuibVisualObjectList& operator=(const TQuibVisualObjectList&) = delete;

  std::size_t Count() const { return FObjects.size(); }
  TQuibVisualObject& operator[](std::size_t aIndex) const { return *FObjects.at(aIndex); }
  void Add(std::unique_ptr<TQuibVisualObject> aObject);
  // The position of an object in the list; -1 when the list does not hold it.
  std::ptrdiff_t IndexOf(const TQuibVisualObject& aObject) const;
  // Gives up an object; nullptr when the list does not hold it.
  std::unique_ptr<TQuibVisualObject> Release(const TQuibVisualObject& aObject);
  // Moves aCount objects from aFrom on so that the first of them stands at
  // aTo of the list without them; the others keep their order.
  // std::out_of_range when either place lies past the list.
  void Move(std::size_t aFrom, std::size_t aCount, std::size_t aTo);
  // Frees every object, the last made first.
  void Clear();

 private:
  std::vector<std::unique_ptr<TQuibVisualObject>> FObjects;
};

}  // namespace quib
