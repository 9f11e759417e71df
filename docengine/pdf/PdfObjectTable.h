#pragma once
// The object numbers of a PDF file and where each object starts. Numbers
// are given in the order they are asked for, from 1; a number can be taken
// long before its object is written (a reservation), and the object's
// offset replaces the reserved entry when it is written. Every object has
// generation 0.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quib {

class TPdfObjectTable {
 public:
  // The next number, not written yet; aOffset stands as its address until
  // it is.
  std::int32_t Reserve(std::size_t aOffset);
  // The next number, its object starting at aOffset now.
  std::int32_t Allocate(std::size_t aOffset);
  // The reserved object aObjNo starts at aOffset. "000" for a number never
  // given or an object written before.
  void MarkWritten(std::int32_t aObjNo, std::size_t aOffset);

  // The number of objects, which is the highest number given.
  std::int32_t Count() const { return static_cast<std::int32_t>(FEntries.size()); }
  std::size_t Address(std::int32_t aObjNo) const { return Entry(aObjNo).Offset; }
  bool Written(std::int32_t aObjNo) const { return Entry(aObjNo).Written; }
  // The numbers reserved and never written, in increasing order.
  std::vector<std::int32_t> Unwritten() const;

  void Clear() { FEntries.clear(); }

 private:
  struct TEntry {
    std::size_t Offset = 0;
    bool Written = false;
  };
  std::int32_t Add(std::size_t aOffset, bool aWritten);
  const TEntry& Entry(std::int32_t aObjNo) const;

  std::vector<TEntry> FEntries;
};

}  // namespace quib
