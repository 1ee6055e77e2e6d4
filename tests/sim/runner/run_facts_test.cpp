/*
 * Checks three texts made about a run: a command line rebuilt from argv, labelled rows to show,
 * and key-value properties. The rows and properties both come from one RunFacts filled by
 * position, so the order of its initialisers matters. The command line is handed to it as finished
 * text, and leaving that text empty changes which rows appear.
 */
#include "tools/sim/runner/RunFacts.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

using sim::RunFacts;

// The command line as a person could type it again: the program by its name, and each argument a shell
// would split or expand in single quotes.
TEST(RunFacts, TheCommandLineReadsBackInAShell) {
  struct Case {
    // No null pointer ends the list, so commandLineOf has to stop at the count it is given.
    std::vector<const char*> argv;
    std::string line;
  };
  // A single quote cannot stand inside single quotes, so it's closes them, adds an escaped quote
  // and opens them again: 'it'\''s'. An empty argument needs '' or the shell would drop it.
  const Case cases[] = {
      {{"/usr/bin/tapdeck-sim", "test", "tests/scenarios", "--seed", "1"}, "tapdeck-sim test tests/scenarios --seed 1"},
      {{"tapdeck-sim", "test", "--grep", "ipad landscape"}, "tapdeck-sim test --grep 'ipad landscape'"},
      {{"tapdeck-sim", "test", "--grep", "/^by-label\\//"}, "tapdeck-sim test --grep '/^by-label\\//'"},
      {{"tapdeck-sim", "test", "--grep", "it's"}, "tapdeck-sim test --grep 'it'\\''s'"},
      {{"tapdeck-sim", "test", "--grep", ""}, "tapdeck-sim test --grep ''"},
      {{"tapdeck-sim", "test", "--shard", "2/4", "--devices", "iphone4,ipad", "a=b"},
       "tapdeck-sim test --shard 2/4 --devices iphone4,ipad a=b"},
      {{"tapdeck-sim", "test", "$HOME", "a*", "x;y"}, "tapdeck-sim test '$HOME' 'a*' 'x;y'"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RunFacts::commandLineOf(static_cast<int>(c.argv.size()), c.argv.data()), c.line);
  }
}

TEST(RunFacts, SaysWhatTheRunHadAndNoneForWhatItDidNot) {
  // An empty command line leaves its row and property out, while a missing seed, matrix or shard
  // is said to be none.
  RunFacts plain{{"checks", "more.scenario"}, "", std::nullopt, "2027-01-03T14:02:31", {}, {}, std::nullopt};
  EXPECT_EQ(plain.shown(), (RunFacts::Pairs{{"Paths", "checks more.scenario"},
                                            {"Seed", "none: each scenario drew its own"},
                                            {"Started", "2027-01-03T14:02:31 UTC"},
                                            {"Matrix", "none"},
                                            {"Shard", "none: the whole suite"}}));
  // The paths, the shard and the matrix are the run's identity's properties (RunIdentity).
  EXPECT_EQ(plain.properties(), (RunFacts::Pairs{{"seed", "none"}}));

  RunFacts full{{"checks"}, "tapdeck-sim test checks", 7, "2027-01-03T14:02:31", {"iphone4", "ipad"}, {"landscape"},
                sim::Shard(2, 4)};
  EXPECT_EQ(full.shown(), (RunFacts::Pairs{{"Paths", "checks"},
                                           {"Command line", "tapdeck-sim test checks"},
                                           {"Seed", "7"},
                                           {"Started", "2027-01-03T14:02:31 UTC"},
                                           {"Matrix", "devices iphone4,ipad; orientations landscape"},
                                           {"Shard", "2/4 of the suite"}}));
  EXPECT_EQ(full.properties(), (RunFacts::Pairs{{"seed", "7"}, {"command_line", "tapdeck-sim test checks"}}));
  // One dimension alone.
  RunFacts tablets{{"checks"}, "", 1, "", {}, {"portrait"}, std::nullopt};
  // Row 3 is Matrix because no command line row precedes it; the empty start time still keeps its
  // row.
  EXPECT_EQ(tablets.shown()[3].second, "orientations portrait");

  // Only the shape can be checked, as the clock moves. The whole string must match, so it carries
  // no zone: shown() adds UTC.
  EXPECT_TRUE(std::regex_match(RunFacts::utcNow(), std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d)")));
}
