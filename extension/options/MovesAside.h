#pragma once

#include <stddef.h>
#include <stdint.h>

#include "base/Callback.h"
#include "base/Vector.h"

namespace tapdeck {

// The row as a tap on an avatar finds it, in the slider's content coordinates. Positions that decide
// which contacts move are truncated toward zero to 32-bit integers, as the row's arithmetic has always
// been; target centres are not.
struct TappedRow {
  // The tapped button's tag, taken as the index of its contact among the slider's subviews.
  int64_t tappedIndex = 0;
  // The tapped contact's cell: its left edge (truncated) and its width.
  int32_t cellLeft = 0;
  double cellWidth = 0;
  // The horizontal content offset: the left edge of the visible part of the row.
  double contentOffset = 0;
  // The screen's extent along the row (truncated): the visible part's width.
  int32_t screenExtent = 0;
  // The slider's subviews: how many, and the width of each (read only for the subviews that move).
  size_t subviewCount = 0;
  tk::FunctionRef<double(size_t)> widthAt;
};

// One subview sent elsewhere: its index among the slider's subviews and its new centre x (its centre
// y stays).
struct ContactMove {
  size_t index = 0;
  double centerX = 0;
  friend bool operator==(const ContactMove&, const ContactMove&) = default;
};

// Where a tap sends the row's contacts to make room for the options, in the order they move:
//  - the walk to the left: the tapped contact to the left edge of the visible part, then its left
//    neighbours, nearest first, lined up one width apart beyond that edge. A cursor starts at the
//    visible left edge and steps one cell width per contact moved; the walk goes on while the cursor
//    lies at or left of the tapped cell's left edge (its right edge once the row is scrolled by 0.1 or
//    more, so that a neighbour partly hidden behind the left edge goes too).
//  - the walk to the right: its right neighbours, nearest first, lined up one width apart beyond the
//    visible part's right edge. A cursor starts at that edge and steps back one cell width per
//    contact moved; the walk goes on while the cursor lies at or right of the tapped cell's right edge.
// Each walk stops at the first index outside the subview list.
tk::Vector<ContactMove> movesAside(const TappedRow& row);

}  // namespace tapdeck
