/*
 * Checks which positions of a list of scenario names a NameFilter picks, and how it describes
 * itself. Both tests run a table of grep and grep-invert texts against one fixed list, first by
 * names alone, then with tags.
 */
#include "tools/sim/runner/NameFilter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using sim::NameFilter;

TEST(NameFilter, PicksNamesContainingGrepAndNotGrepInvert) {
  const std::vector<std::string> names{"call", "by-label/call-by-label", "by-label/mail", "landscape", "Call"};
  struct Case {
    std::optional<std::string> grep;
    std::optional<std::string> grepInvert;
    std::vector<std::size_t> picked;
  };
  // With "call" and "label" together, positions 0 and 1 contain "call", but 1 also contains
  // "label" and drops out, leaving {0}. With no text at all, everything is picked.
  const Case cases[] = {
      {std::nullopt, std::nullopt, {0, 1, 2, 3, 4}},
      {"call", std::nullopt, {0, 1}},  // case counts
      {"by-label/", std::nullopt, {1, 2}},
      {std::nullopt, "label", {0, 3, 4}},
      {"call", "label", {0}},
      {"label", "label", {}},
      {"nothing", std::nullopt, {}},
  };
  for (const Case& c : cases) {
    NameFilter filter(c.grep, c.grepInvert);
    EXPECT_EQ(filter.positionsIn(names), c.picked) << filter.describe();
  }
  EXPECT_EQ(NameFilter("call", "label").describe(), "--grep 'call' and --grep-invert 'label'");
  EXPECT_EQ(NameFilter(std::nullopt, "label").describe(), "--grep-invert 'label'");
}

TEST(NameFilter, TagsMatchAsTheNameDoes) {
  const std::vector<std::string> names{"call", "mail", "row"};
  // Tags go with names by position: "mail" has none, and "row" is found by "smoke" only through
  // its tag.
  const std::vector<std::vector<std::string>> tags{{"smoke", "calls"}, {}, {"slow-smoke"}};
  struct Case {
    std::optional<std::string> grep;
    std::optional<std::string> grepInvert;
    std::vector<std::size_t> picked;
  };
  const Case cases[] = {
      {"smoke", std::nullopt, {0, 2}},  // a tag containing the text will do
      {std::nullopt, "smoke", {1}},     // as it does to leave a scenario out
      {"call", "slow", {0}},
      {"mail", "calls", {1}},
  };
  for (const Case& c : cases) {
    NameFilter filter(c.grep, c.grepInvert);
    EXPECT_EQ(filter.positionsIn(names, tags), c.picked) << filter.describe();
  }
}
