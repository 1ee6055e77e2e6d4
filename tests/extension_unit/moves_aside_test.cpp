// Where a tap on an avatar sends the row's contacts: the walks to the left and to the right.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "options/MovesAside.h"
#include "support/NumberLimits.h"

using tapdeck::ContactMove;

namespace {


std::vector<double> widths(std::size_t count, double width) { return std::vector<double>(count, width); }

// A row with two widths: contactsThenOptions(8, 2) gives eight of 65 and two of 27, so index 8
// starts at 520. Only such a row shows whether a walk uses each subview's own width or the tapped
// cell's.
std::vector<double> contactsThenOptions(std::size_t contacts, std::size_t options) {
  std::vector<double> all = widths(contacts, 65);
  all.insert(all.end(), options, 27);
  return all;
}

// Filled by position, so reordering the fields changes the meaning of the table's rows. The moves
// are listed in the order they are made: the tapped contact, those to its left, then those to its
// right.
struct Case {
  const char* name;
  std::int64_t tappedIndex;
  std::int32_t cellLeft;
  double cellWidth;
  double contentOffset;
  std::int32_t screenExtent;
  std::vector<double> widths;
  std::vector<ContactMove> moves;
};

// NaN never equals itself, so an expected NaN needs its own test. The other centres are compared
// exactly, which holds because the table uses values a double stores exactly, such as 32.75.
bool sameCentre(double a, double b) { return std::isnan(a) ? std::isnan(b) : a == b; }

}  // namespace

// The tapped contact lands half its width past the offset and each one to its left a width further
// back: offset 100 gives 132.5, 67.5, 2.5. The first to the right lands at offset + extent + its
// own width, 100 + 320 + 65 = 485. Subviews starting at or before offset + extent go: at rest
// contact 4 starts at 260 and goes, contact 5 starts at 325 and stays.
TEST(MovesAside, WalksLeftThenRight) {
  const Case cases[] = {
      {"at rest, contact 2 of 8", 2, 130, 65, 0, 320, widths(8, 65),
       {{2, 32.5}, {1, -32.5}, {0, -97.5}, {3, 385}, {4, 450}}},
      {"scrolled to 100: the neighbour half behind the left edge goes too", 3, 195, 65, 100, 320, widths(8, 65),
       {{3, 132.5}, {2, 67.5}, {1, 2.5}, {4, 485}, {5, 550}, {6, 615}}},
      {"scrolled by half a point, first contact: the left walk stops at the start", 0, 0, 65, 0.5, 320,
       widths(8, 65), {{0, 33}, {1, 385.5}, {2, 450.5}, {3, 515.5}, {4, 580.5}}},
      {"three contacts, the middle one: the right walk stops at the end", 1, 65, 65, 0, 320, widths(3, 65),
       {{1, 32.5}, {0, -32.5}, {2, 385}}},
      {"landscape extent", 2, 130, 65, 0, 568, widths(12, 65),
       {{2, 32.5}, {1, -32.5}, {0, -97.5}, {3, 633}, {4, 698}, {5, 763}, {6, 828}, {7, 893}, {8, 958}}},
      {"pulled past the start: the left walk counts from the negative offset", 2, 130, 65, -50, 320, widths(8, 65),
       {{2, -17.5}, {1, -82.5}, {0, -147.5}, {3, 335}, {4, 400}}},
      {"a neighbour starting right on the visible right edge goes too", 1, 65, 65, 0, 325, widths(8, 65),
       {{1, 32.5}, {0, -32.5}, {2, 390}, {3, 455}, {4, 520}, {5, 585}}},
      {"a contact tapped beyond the visible part moves nothing to its right", 6, 390, 65, 0, 320, widths(8, 65),
       {{6, 32.5}, {5, -32.5}, {4, -97.5}, {3, -162.5}, {2, -227.5}, {1, -292.5}, {0, -357.5}}},
      {"fractional widths: the cursors are truncated at every step", 2, 131, 65.5, 0, 320, widths(8, 65.5),
       {{2, 32.75}, {1, -32.75}, {0, -98.25}, {3, 385.5}, {4, 451}}},
      {"subviews after the last contact move with their own width", 7, 455, 65, 200, 320, contactsThenOptions(8, 2),
       {{7, 232.5}, {6, 167.5}, {5, 102.5}, {4, 37.5}, {3, -27.5}, {8, 547}}},
      {"a tag beyond the row moves nothing", 8, 0, 0, 0, 320, widths(8, 65), {}},
      {"a tag of -1 walks right from the first subview", -1, 0, 65, 0, 320, widths(8, 65),
       {{0, 385}, {1, 450}, {2, 515}, {3, 580}}},
      {"zero-width contacts: every contact moves", 3, 0, 0, 0, 320, widths(6, 0),
       {{3, 0}, {2, 0}, {1, 0}, {0, 0}, {4, 320}, {5, 320}}},
      {"width not a number: the left walk runs to the start, the right walk moves one", 2, 0, kNaN, 0, 320,
       widths(5, kNaN), {{2, kNaN}, {1, kNaN}, {0, kNaN}, {3, kNaN}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tapdeck::TappedRow row;
    row.tappedIndex = c.tappedIndex;
    row.cellLeft = c.cellLeft;
    row.cellWidth = c.cellWidth;
    row.contentOffset = c.contentOffset;
    row.screenExtent = c.screenExtent;
    row.subviewCount = c.widths.size();
    // at() throws on an index past the last subview, so a walk that overruns the row fails the
    // test instead of reading stray memory.
    auto widthAt = [&c](std::size_t index) { return c.widths.at(index); };
    row.widthAt = widthAt;

    const tk::Vector<ContactMove> moves = tapdeck::movesAside(row);

    // Must stop the test here, because the loop below indexes c.moves by the size of moves.
    ASSERT_EQ(moves.size(), c.moves.size());
    for (std::size_t m = 0; m < moves.size(); ++m) {
      EXPECT_EQ(moves[m].index, c.moves[m].index) << "move " << m;
      EXPECT_TRUE(sameCentre(moves[m].centerX, c.moves[m].centerX))
          << "move " << m << ": " << moves[m].centerX << " instead of " << c.moves[m].centerX;
    }
  }
}
