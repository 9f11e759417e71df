#pragma once
// Freeing the objects a list owns in reverse order of creation, so that an
// object made later (which may refer to an earlier one) goes first.

#include <memory>
#include <vector>

namespace quib {

// Destroys the elements from the last to the first and leaves the list
// empty. The elements own their objects: std::unique_ptr, or a text paired
// with one (a string list with objects).
template <typename Element>
void ClearAndFreeObjects(std::vector<Element>& list) {
  while (!list.empty()) list.pop_back();
}

// The same, then frees the list itself.
template <typename Element>
void ClearAndFreeObjects(std::unique_ptr<std::vector<Element>>& list) {
  if (list) ClearAndFreeObjects(*list);
  list.reset();
}

}  // namespace quib
