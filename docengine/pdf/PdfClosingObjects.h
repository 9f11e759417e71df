#pragma once
// Objects a PDF document collects while it is drawn and writes once, when
// it ends (functions, graphic-state dictionaries), kept by a key in the
// order they were made. The shared resources dictionary names the
// graphic-state dictionaries by their keys.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quib {

class TPdfClosingObject {
 public:
  virtual ~TPdfClosingObject() = default;
  // Writes the object and what it needs; ObjNo is its number afterwards.
  virtual void Write() = 0;
  std::int32_t ObjNo() const { return FObjNo; }

 protected:
  void SetObjNo(std::int32_t aObjNo) { FObjNo = aObjNo; }

 private:
  std::int32_t FObjNo = 0;
};

class TPdfClosingObjects {
 public:
  struct TEntry {
    std::string Key;
    std::unique_ptr<TPdfClosingObject> Object;
  };

  // The object under the key (letter case ignored); nullptr when none is.
  TPdfClosingObject* Find(std::string_view aKey) const;
  // Appends the object under its key; "000" for a key already there.
  TPdfClosingObject& Add(std::string aKey, std::unique_ptr<TPdfClosingObject> aObject);

  std::size_t Count() const { return FEntries.size(); }
  bool Empty() const { return FEntries.empty(); }
  const std::vector<TEntry>& Entries() const { return FEntries; }
  // Writes every object in list order.
  void WriteAll() const;
  void Clear() { FEntries.clear(); }

 private:
  std::vector<TEntry> FEntries;
};

}  // namespace quib
