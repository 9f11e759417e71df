// The headless string grid: the widest row gives the column count.

#include "platform/office/DataSources.h"

#include <algorithm>

namespace platform {

std::int32_t HeadlessStringGrid::ColCount() const {
  std::size_t widest = 0;
  for (const auto& row : FRows) widest = std::max(widest, row.size());
  return static_cast<std::int32_t>(widest);
}

std::u16string HeadlessStringGrid::Cell(std::int32_t aCol, std::int32_t aRow) const {
  if (aRow < 0 || aCol < 0 || static_cast<std::size_t>(aRow) >= FRows.size()) return {};
  const auto& row = FRows[static_cast<std::size_t>(aRow)];
  return static_cast<std::size_t>(aCol) < row.size() ? row[static_cast<std::size_t>(aCol)] : std::u16string();
}

}  // namespace platform
