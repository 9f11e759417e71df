// The table of graphic handles: one process-wide map under a lock, handles
// counted up from a base far from small numbers an application might pass
// by mistake, never reused while the process runs.

#include "platform/graphics/GraphicHandles.h"

#include <limits>
#include <map>
#include <mutex>

namespace platform {
namespace {

constexpr TGraphicHandle FirstHandle = 0x00010000;

struct TEntry {
  TGraphicHandleKind Kind;
  std::vector<std::uint8_t> File;
};

struct TTable {
  std::mutex Lock;
  std::map<TGraphicHandle, TEntry> Entries;
  TGraphicHandle Next = FirstHandle;
};

TTable& Table() {
  static TTable table;
  return table;
}

}  // namespace

TGraphicHandle CreateGraphicHandle(TGraphicHandleKind aKind, std::span<const std::uint8_t> aFile) {
  TTable& table = Table();
  const std::lock_guard lock(table.Lock);
  if (table.Next == std::numeric_limits<TGraphicHandle>::max()) return 0;
  const TGraphicHandle handle = table.Next++;
  table.Entries.emplace(handle, TEntry{aKind, std::vector<std::uint8_t>(aFile.begin(), aFile.end())});
  return handle;
}

std::optional<std::vector<std::uint8_t>> GraphicOfHandle(TGraphicHandle aHandle, TGraphicHandleKind aKind) {
  TTable& table = Table();
  const std::lock_guard lock(table.Lock);
  const auto found = table.Entries.find(aHandle);
  if (found == table.Entries.end() || found->second.Kind != aKind) return std::nullopt;
  return found->second.File;
}

bool DeleteGraphicHandle(TGraphicHandle aHandle) {
  TTable& table = Table();
  const std::lock_guard lock(table.Lock);
  return table.Entries.erase(aHandle) == 1;
}

}  // namespace platform
