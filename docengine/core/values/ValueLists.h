#pragma once
// Lists of 32-bit values: TIntegerList (signed, read-only items) and
// TDWordList (unsigned, items can be replaced). An index out of range raises
// EListError.

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace quib {

class EListError : public std::out_of_range {
 public:
  explicit EListError(int index)
      : std::out_of_range("List index out of bounds (" + std::to_string(index) + ")") {}
};

template <typename T>
class TValueList {
 public:
  int Count() const { return static_cast<int>(FItems.size()); }

  // Returns the index of the new item.
  int Add(T item) {
    FItems.push_back(item);
    return Count() - 1;
  }
  // aIndex may be Count, which appends.
  void Insert(int aIndex, T item) {
    if (aIndex < 0 || aIndex > Count()) throw EListError(aIndex);
    FItems.insert(FItems.begin() + aIndex, item);
  }
  void Delete(int aIndex) { FItems.erase(FItems.begin() + Checked(aIndex)); }
  void Clear() { FItems.clear(); }

  // The first index holding the value, or -1.
  int IndexOf(T item) const {
    const auto it = std::find(FItems.begin(), FItems.end(), item);
    return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
  }
  T First() const { return Items(0); }
  T Last() const { return Items(Count() - 1); }
  T Items(int aIndex) const { return FItems[Checked(aIndex)]; }
  T operator[](int aIndex) const { return Items(aIndex); }

  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }

 protected:
  void Replace(int aIndex, T item) { FItems[Checked(aIndex)] = item; }

 private:
  std::size_t Checked(int aIndex) const {
    if (aIndex < 0 || aIndex >= Count()) throw EListError(aIndex);
    return static_cast<std::size_t>(aIndex);
  }

  std::vector<T> FItems;
};

class TIntegerList : public TValueList<std::int32_t> {};

class TDWordList : public TValueList<std::uint32_t> {
 public:
  void SetItems(int aIndex, std::uint32_t item) { Replace(aIndex, item); }
};

}  // namespace quib
