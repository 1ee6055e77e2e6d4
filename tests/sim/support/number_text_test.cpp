// Numbers as the simulator prints them for people and writes them into scenarios.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tools/sim/support/NumberText.h"

TEST(NumberText, NumbersForPeopleCarryAtMostThreeDecimals) {
  struct Case {
    double value;
    const char* shown;
  };
  // Zeros at the end are dropped, so -12.0004 shows as -12, and a value that rounds to zero loses
  // its sign: -0.0001 is "0", not "-0".
  const Case cases[] = {
      {474.3999999999999, "474.4"},
      {621.6800000000001, "621.68"},
      {499.55555555555554, "499.556"},
      {1.0 / 3, "0.333"},
      {32.5, "32.5"},
      {-12.0004, "-12"},
      {-0.0001, "0"},
      {1e300, "1e+300"},
      {std::numeric_limits<double>::infinity(), "inf"},
  };
  for (const Case& c : cases) EXPECT_EQ(sim::shownNumber(c.value), c.shown) << c.value;
}

TEST(NumberText, TheShortestNumberWithinAToleranceReadsBackAsItsText) {
  struct Case {
    double value;
    double tolerance;
    const char* shortest;
  };
  // The tolerance decides how many digits go. 0.3 may become 0 within 0.5, but not within 0.25,
  // where 0 is too far away. A tolerance of 0 leaves the value alone.
  const Case cases[] = {
      {499.55555555555554, 0.25, "499.6"},
      {166.66666666666666, 0.25, "166.7"},
      {160.1, 0.25, "160"},
      {0.1 + 0.2, 0.5, "0"},
      {0.1 + 0.2, 0.25, "0.3"},
      {-3.7400000000000002, 0.001, "-3.74"},
      {-0.2, 0.25, "0"},
      {12.5, 0, "12.5"},
  };
  for (const Case& c : cases) {
    double shortest = sim::shortestWithin(c.value, c.tolerance);
    EXPECT_EQ(sim::numberText(shortest), c.shortest) << c.value;
    // A short text is not enough: the number must also stay within the tolerance.
    EXPECT_LE(std::fabs(shortest - c.value), c.tolerance) << c.value;
  }
}
