#pragma once
// The content objects a replay has made, under the indexes the recording
// gave them. An index whose object was never made in the replay (its
// making failed, or it was internal work that left no record) stays
// unmade, so that the later objects keep their recorded indexes; an
// object freed during the replay stays freed. Only made, live objects are
// ever handed out: a record that names an unmade index or a freed object is
// refused by whoever resolves it.

#include <cstddef>
#include <map>
#include <unordered_map>

namespace quib {

class TQuibVisualObject;

class TPlayingObjects {
 public:
  enum class TState { psUnmade, psMade, psFreed };

  // The index the next object made takes: one past the highest index
  // given so far.
  std::size_t Count() const { return FCount; }
  void Clear();

  // Sets the next index aside for an object being made (unmade until
  // Made), or for `aObject` at once.
  std::size_t Add(TQuibVisualObject* aObject = nullptr);
  // The indexes below `aCount` not given yet stay unmade: the
  // recording counted objects there that the replay does not make.
  void SkipTo(std::size_t aCount);
  // The object made for an index set aside; "000" for an index not set aside.
  void Made(std::size_t aIndex, TQuibVisualObject& aObject);
  // The object is gone: its index is never resolved again.
  void Freed(const TQuibVisualObject& aObject);

  TState State(std::size_t aIndex) const;
  // The live object at the index; nullptr for an unmade index or a freed object.
  TQuibVisualObject* Find(std::size_t aIndex) const;

 private:
  // Only indexes with an object made are stored: a recorded index may lie
  // far beyond the objects a replay makes.
  struct TEntry {
    TQuibVisualObject* Object = nullptr;  // not owned; nullptr once freed
  };
  std::map<std::size_t, TEntry> FEntries;
  std::unordered_map<const TQuibVisualObject*, std::size_t> FIndexOf;  // the live ones
  std::size_t FCount = 0;
};

}  // namespace quib
