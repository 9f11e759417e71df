#pragma once
// The paper sizes the engine knows, indexed by the platform's paper number:
// each with its name and its portrait size in tenths of a millimetre.

#include <cstddef>
#include <optional>
#include <string_view>

namespace quib {

struct TPaperSizeInfo {
  std::string_view Name;
  int Width;   // tenths of a millimetre
  int Height;  // tenths of a millimetre
};

// Paper numbers 0 ("Custom", no size) to PaperSizeCount - 1.
inline constexpr int PaperSizeCount = 42;
inline constexpr int CustomPaperSize = 0;

// True for the numbers that have a size in the table (1 .. PaperSizeCount - 1).
constexpr bool IsTablePaperSize(int paperSize) { return paperSize >= 1 && paperSize < PaperSizeCount; }

// The entry of `paperSize`; std::nullopt outside 0 .. PaperSizeCount - 1.
std::optional<TPaperSizeInfo> PaperSizeInfo(int paperSize);

// The name of `paperSize`; empty for a number outside the table.
std::string_view PaperSizeNameOf(int paperSize);

// The first number whose name equals `name` without regard to case.
std::optional<int> FindPaperSizeByName(std::string_view name);

}  // namespace quib
