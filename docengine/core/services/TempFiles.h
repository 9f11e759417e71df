#pragma once
// Files a component made for its own use (downloads, intermediate images),
// deleted when the component goes.

#include <string>
#include <string_view>
#include <vector>

namespace quib {

class TTempFiles {
 public:
  TTempFiles() = default;
  ~TTempFiles() { DeleteAll(); }
  TTempFiles(const TTempFiles&) = delete;
  TTempFiles& operator=(const TTempFiles&) = delete;

  const std::vector<std::string>& Names() const { return FNames; }
  // An empty name is not kept.
  void Add(std::string_view aFileName);
  // Deletes every file (a file already gone, or one that cannot be
  // deleted, is passed over) and forgets them.
  void DeleteAll() noexcept;

 private:
  std::vector<std::string> FNames;
};

}  // namespace quib
