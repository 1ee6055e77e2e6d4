#include "tools/sim/runner/LastRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using sim::LastRun;
using Names = std::vector<std::string>;

// A run updates what failed scenario by scenario: what it played takes its new outcome, the rest keep
// theirs, and scenarios gone from the paths are forgotten.
TEST(LastRun, FailedAfterARunTakesTheOutcomesOfWhatItPlayed) {
  const Names suite = {"a", "b", "c", "d"};
  struct Case {
    const char* what;
    Names before;
    std::vector<LastRun::Played> played;
    Names names;
    Names failed;
  };
  const Case cases[] = {
      {"a first run", {}, {{"a", true}, {"b", false}, {"c", false}, {"d", true}}, suite, {"b", "c"}},
      {"a fixed one passes again", {"b", "c"}, {{"b", true}, {"c", false}}, suite, {"c"}},
      {"a run of one (--grep) keeps the others' failures", {"b", "c"}, {{"a", false}}, suite, {"a", "b", "c"}},
      {"a run that played nothing changes nothing", {"b"}, {}, suite, {"b"}},
      {"a scenario removed from the paths is forgotten", {"b", "c"}, {{"a", true}}, {"a", "c", "d"}, {"c"}},
      {"all fixed", {"b", "c"}, {{"b", true}, {"c", true}}, suite, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LastRun::failedAfter(c.before, c.played, c.names), c.failed) << c.what;
  }
}

TEST(LastRun, PicksTheFailedInTheOrderOfTheList) {
  EXPECT_EQ(LastRun::positionsIn({"d", "a", "c", "b"}, {"b", "d", "gone"}), (std::vector<std::size_t>{0, 3}));
  EXPECT_TRUE(LastRun::positionsIn({"a"}, {}).empty());
}

// Each set of paths keeps a record of its own: a run of other paths adds one and leaves the rest.
TEST(LastRun, RecordsAreKeptByThePathsGivenAndSurviveTheFile) {
  const Names suite = LastRun::keyOf({"tests/scenarios"});
  const Names one = LastRun::keyOf({"tests/scenarios/landscape.scenario"});
  std::vector<LastRun::Record> records = LastRun::withRecord({}, suite, {"b", "c"});
  records = LastRun::withRecord(records, one, {});
  records = LastRun::withRecord(records, suite, {"c"});
  std::vector<LastRun::Record> read = LastRun::parse(LastRun::write(records));
  ASSERT_EQ(read.size(), 2u);
  ASSERT_NE(LastRun::find(read, suite), nullptr);
  EXPECT_EQ(LastRun::find(read, suite)->failed, Names{"c"});
  ASSERT_NE(LastRun::find(read, one), nullptr);
  EXPECT_TRUE(LastRun::find(read, one)->failed.empty());
  EXPECT_EQ(LastRun::find(read, LastRun::keyOf({"tests"})), nullptr);
}

// Two spellings of the same paths are one key; other paths, or more of them, are another.
TEST(LastRun, KeysAreThePathsMadeAbsolute) {
  const std::string here = std::filesystem::current_path().string();
  EXPECT_EQ(LastRun::keyOf({"s", "./s/", "s/../s"}), Names{here + "/s"});
  EXPECT_EQ(LastRun::keyOf({"/a/b/", "c"}), (Names{"/a/b", here + "/c"}));
  EXPECT_NE(LastRun::keyOf({"s", "t"}), LastRun::keyOf({"s"}));
}

// A file that is not the runner's, or is cut short, is as no earlier run: --last-failed then plays
// nothing and says so, and the next run writes it whole.
TEST(LastRun, AFileThatCannotBeReadHoldsNoRecord) {
  for (const char* text : {"", "{", "[]", "{\"runs\": 3}", "{\"runs\": [{\"paths\": [\"/s\"]}]}",
                           "{\"runs\": [{\"paths\": [\"/s\"], \"failed\": [1]}]}"}) {
    EXPECT_TRUE(LastRun::parse(text).empty()) << text;
  }
}
