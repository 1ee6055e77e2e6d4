#include "options/MovesAside.h"

#include "base/Numbers.h"

namespace tapdeck {

namespace {

using tk::trunc32;

bool inList(int64_t index, size_t count) {
  return index >= 0 && static_cast<uint64_t>(index) < count;
}

// With offset 0, cell left 130, width 65 and index 2, the cursor passes 0, 65 and 130, sending
// contacts 2, 1 and 0 to 32.5, -32.5 and -97.5.
void walkLeft(const TappedRow& row, tk::Vector<ContactMove>& moves) {
  const int32_t limit =
      row.contentOffset >= 0.1 ? tk::wrapAdd32(row.cellLeft, trunc32(row.cellWidth)) : row.cellLeft;
  int32_t cursor = trunc32(row.contentOffset);
  for (int64_t step = 0; cursor <= limit; ++step) {
    const int64_t index = row.tappedIndex - step;
    if (!inList(index, row.subviewCount)) return;
    const double width = row.widthAt(static_cast<size_t>(index));
    moves.push_back({static_cast<size_t>(index),
                     row.contentOffset + width * 0.5 - static_cast<double>(step) * width});
    cursor = trunc32(static_cast<double>(cursor) + row.cellWidth);
  }
}

void walkRight(const TappedRow& row, tk::Vector<ContactMove>& moves) {
  const double visibleRight = static_cast<double>(row.screenExtent) + row.contentOffset;
  const double cellRight = static_cast<double>(row.cellLeft) + row.cellWidth;
  int32_t cursor = trunc32(visibleRight);
  // Written as "not before" rather than "at or after": with a cell width that is not a number the
  // nearest neighbour still moves, and the walk stops after it.
  if (static_cast<double>(cursor) < cellRight) return;
  // With the visible right edge at 320, cell right 195 and width 65, the cursor reads 320, then
  // 255, then 190 and stops: two neighbours go to 385 and 450.
  for (int64_t step = 1;; ++step) {
    const int64_t index = row.tappedIndex + step;
    if (!inList(index, row.subviewCount)) return;
    const double width = row.widthAt(static_cast<size_t>(index));
    moves.push_back({static_cast<size_t>(index), visibleRight + static_cast<double>(step) * width});
    cursor = trunc32(static_cast<double>(cursor) - row.cellWidth);
    if (!(static_cast<double>(cursor) >= cellRight)) return;
  }
}

}  // namespace

tk::Vector<ContactMove> movesAside(const TappedRow& row) {
  tk::Vector<ContactMove> moves;
  walkLeft(row, moves);
  walkRight(row, moves);
  return moves;
}

}  // namespace tapdeck
