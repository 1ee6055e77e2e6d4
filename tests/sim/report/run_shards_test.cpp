/*
 * Checks when RunShards::check takes a set of inputs as one complete run, and that RunIdentity
 * normalizes paths and survives a round trip through JSON and JUnit properties. The shard cases
 * form a table of labelled identities, each with the exact message expected back. Those messages
 * and the round trip test both spell a run as its command line, so a change to that spelling shows
 * up in both places.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tools/sim/report/RunShards.h"

using sim::RunIdentity;
using sim::RunShards;

namespace {

// Sets only the path and the shard numbers; tests that need devices or a grep set them on the
// returned copy, so two results differ just where a test makes them differ.
RunIdentity run(const std::string& path, std::size_t shard, std::size_t shards) {
  RunIdentity identity;
  identity.paths = {path};
  identity.shard = shard;
  identity.shards = shards;
  return identity;
}

}  // namespace

TEST(RunShards, TakesEachShardOfOneRunOnceAndNamesTheInputsAtFault) {
  // This and the identity below match shard 2/3 of the plain suite in path and shard numbers. One
  // extra field alone has to make them another run.
  RunIdentity onTwoDevices = run("suite", 2, 3);
  onTwoDevices.devices = {"iphone4", "ipad"};
  RunIdentity picked = run("suite", 2, 3);
  picked.grep = {"it's"};
  // The outer vector has one entry per kind of input, and each kind must be complete by itself:
  // with j1 and j2 but only r2, shard 1/2 is reported missing although the JUnit files have it.
  struct Case {
    const char* what;
    std::vector<std::vector<RunShards::Input>> kinds;
    const char* error;  // null: merged
  };
  // In "a shard of other paths", x comes first but 1 and 3 agree, so x is the odd one; when each
  // run has one input, as in "two whole runs", the first given is the reference. A long list of
  // missing shards is cut after eight names: of 3666666666 shards one is present and eight are
  // named, which leaves 3666666657 more.
  const Case cases[] = {
      {"every shard, in any order",
       {{{"3", run("suite", 3, 3)}, {"1", run("suite", 1, 3)}, {"2", run("suite", 2, 3)}}},
       nullptr},
      {"the whole run alone", {{{"w", run("suite", 1, 1)}}}, nullptr},
      {"the JUnit files and the reports of one run",
       {{{"j1", run("s", 1, 2)}, {"j2", run("s", 2, 2)}}, {{"r2", run("s", 2, 2)}, {"r1", run("s", 1, 2)}}},
       nullptr},
      // The run most inputs are of is the one the others are told from, wherever they stand.
      {"a shard of other paths",
       {{{"x", run("other", 2, 3)}, {"1", run("suite", 1, 3)}, {"3", run("suite", 3, 3)}}},
       "inputs of another run than 1 (test suite --shard I/3):\n  x: test other --shard 2/3"},
      {"two whole runs",
       {{{"a", run("suite", 1, 1)}, {"b", run("other", 1, 1)}}},
       "inputs of another run than a (test suite):\n  b: test other"},
      {"another split",
       {{{"1", run("suite", 1, 3)}, {"2", run("suite", 2, 2)}}},
       "inputs of another run than 1 (test suite --shard I/3):\n  2: test suite --shard 2/2"},
      {"another matrix",
       {{{"1", run("suite", 1, 3)}, {"2", onTwoDevices}, {"3", run("suite", 3, 3)}}},
       "inputs of another run than 1 (test suite --shard I/3):\n  2: test suite --devices iphone4,ipad "
       "--shard 2/3"},
      {"other names picked",
       {{{"1", run("suite", 1, 3)}, {"2", picked}, {"3", run("suite", 3, 3)}}},
       "inputs of another run than 1 (test suite --shard I/3):\n  2: test suite --grep 'it'\\''s' --shard "
       "2/3"},
      {"reports of another run than the JUnit files",
       {{{"j1", run("s", 1, 1)}}, {{"r1", run("t", 1, 1)}}},
       "inputs of another run than j1 (test s):\n  r1: test t"},
      {"a shard twice",
       {{{"1", run("suite", 1, 2)}, {"2", run("suite", 2, 2)}, {"copy", run("suite", 1, 2)}}},
       "shard 1/2 of test suite is given twice: 1 and copy"},
      {"the whole run twice",
       {{{"a", run("suite", 1, 1)}, {"b", run("suite", 1, 1)}}},
       "the run test suite is given twice: a and b"},
      {"a shard missing",
       {{{"1", run("suite", 1, 3)}, {"3", run("suite", 3, 3)}}},
       "shard 2/3 of test suite is missing"},
      {"shards missing", {{{"2", run("suite", 2, 4)}}}, "shards 1/4, 3/4 and 4/4 of test suite are missing"},
      {"a shard of billions (a damaged file)", {{{"2", run("suite", 2, 3666666666)}}},
       "shards 1/3666666666, 3/3666666666, 4/3666666666, 5/3666666666, 6/3666666666, 7/3666666666, "
       "8/3666666666, 9/3666666666 and 3666666657 more of test suite are missing"},
      {"a report missing",
       {{{"j1", run("s", 1, 2)}, {"j2", run("s", 2, 2)}}, {{"r2", run("s", 2, 2)}}},
       "shard 1/2 of test s is missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto error = RunShards::check(c.kinds);
    // Success has no message, so it is turned into a word, and one comparison covers both outcomes
    // and prints the unexpected message when a case fails.
    EXPECT_EQ(error.value_or("merged"), c.error ? c.error : "merged");
  }
}

// Paths are kept relative to the working folder, however they were spelled.
TEST(RunIdentity, PathsAreKeptRelativeToTheWorkingFolder) {
  const std::string here = std::filesystem::current_path().string();
  struct Case {
    std::string given;
    std::string kept;
  };
  // Dot parts are resolved before the working folder is taken off: in suite/./a/../b.scenario the
  // a and the .. cancel out, leaving suite/b.scenario. A path outside the working folder becomes
  // absolute instead of keeping its leading dots.
  const Case cases[] = {
      {"suite", "suite"},
      {"./suite/", "suite"},
      {"suite/./a/../b.scenario", "suite/b.scenario"},
      {here + "/suite", "suite"},
      {here + "/", "."},
      {".", "."},
      {"../elsewhere", std::filesystem::current_path().parent_path().string() + "/elsewhere"},
      {"/", "/"},
  };
  for (const Case& c : cases) EXPECT_EQ(RunIdentity::pathAsGiven(c.given), c.kept) << c.given;
}

// What a run says of itself reads back the same, from JSON and from JUnit properties alike.
TEST(RunIdentity, ReadsBackAsWritten) {
  // The fields mix one value with several, and one path has a space, so that joining and splitting
  // are both exercised.
  RunIdentity written = run("suite", 2, 3);
  written.paths.push_back("with space/x.scenario");
  written.devices = {"iphone4", "ipad"};
  written.orientations = {"landscape"};
  written.grepInvert = {"slow"};
  std::string error;
  auto fromJson = RunIdentity::fromJson(written.toJson(), error);
  ASSERT_TRUE(fromJson) << error;
  auto fromProperties = RunIdentity::fromProperties(written.properties(), error);
  ASSERT_TRUE(fromProperties) << error;
  for (const RunIdentity* read : {&*fromJson, &*fromProperties}) {
    // The path with a space comes out quoted, lists are joined by commas, and the unset grep adds
    // no option.
    EXPECT_EQ(read->command(),
              "test suite 'with space/x.scenario' --devices iphone4,ipad --orientations landscape "
              "--grep-invert slow --shard 2/3");
    EXPECT_EQ(read->shard, 2u);
    EXPECT_TRUE(read->sameRun(written));
  }
  // Shards count from 1, so 0/3 has to be refused even though everything else in the object is as
  // written.
  nlohmann::json broken = written.toJson();
  broken["shard"] = "0/3";
  EXPECT_FALSE(RunIdentity::fromJson(broken, error));
}
