#include "options/MovesAside.h"

#include "foundation/Numbers.h"

namespace tapdeck {

namespace {

using foundation::trunc32;

bool inList(std::int64_t index, std::size_t count) {
  return index >= 0 && static_cast<std::uint64_t>(index) < count;
}

void walkLeft(const TappedRow& row, std::vector<ContactMove>& moves) {
  const std::int32_t limit =
      row.contentOffset >= 0.1 ? foundation::wrapAdd32(row.cellLeft, trunc32(row.cellWidth)) : row.cellLeft;
  std::int32_t cursor = trunc32(row.contentOffset);
  for (std::int64_t step = 0; cursor <= limit; ++step) {
    const std::int64_t index = row.tappedIndex - step;
    if (!inList(index, row.subviewCount)) return;
    const double width = row.widthAt(static_cast<std::size_t>(index));
    moves.push_back({static_cast<std::size_t>(index),
                     row.contentOffset + width * 0.5 - static_cast<double>(step) * width});
    cursor = trunc32(static_cast<double>(cursor) + row.cellWidth);
  }
}

void walkRight(const TappedRow& row, std::vector<ContactMove>& moves) {
  const double visibleRight = static_cast<double>(row.screenExtent) + row.contentOffset;
  const double cellRight = static_cast<double>(row.cellLeft) + row.cellWidth;
  std::int32_t cursor = trunc32(visibleRight);
  // Written as "not before" rather than "at or after": with a cell width that is not a number the
  // nearest neighbour still moves, and the walk stops after it.
  if (static_cast<double>(cursor) < cellRight) return;
  for (std::int64_t step = 1;; ++step) {
    const std::int64_t index = row.tappedIndex + step;
    if (!inList(index, row.subviewCount)) return;
    const double width = row.widthAt(static_cast<std::size_t>(index));
    moves.push_back({static_cast<std::size_t>(index), visibleRight + static_cast<double>(step) * width});
    cursor = trunc32(static_cast<double>(cursor) - row.cellWidth);
    if (!(static_cast<double>(cursor) >= cellRight)) return;
  }
}

}  // namespace

std::vector<ContactMove> movesAside(const TappedRow& row) {
  std::vector<ContactMove> moves;
  walkLeft(row, moves);
  walkRight(row, moves);
  return moves;
}

}  // namespace tapdeck
