// `test --last-failed` through the command: what failed of what is asked plays again, whatever the
// shard, the device matrix, --grep or the order of the paths, and it says what its record holds.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "sim/helpers/sim_files.h"
#include "sim/helpers/sim_run.h"
#include "sim/helpers/test_command_fixture.h"

namespace {

const std::string kPasses = "present\n";
const std::string kFails = "present\nexpect sliders.length == 2\n";
// Passes held upright on an iPhone only: the row is 320 points wide there.
const std::string kUpright = "present\nexpect sliders[0].frame[2] == 320\n";

class LastFailedTest : public TestCommandFixture {
 protected:
  // The names of what a run played, in order ("ok NAME (...)" and "FAIL NAME: ..." lines).
  static std::vector<std::string> played(const std::string& out) {
    static const std::regex line(R"(^(?:ok (.+) \(\d+\.\d\d s\)|FAIL (.+?): .*)$)");
    std::vector<std::string> names;
    std::istringstream lines(out);
    for (std::string text; std::getline(lines, text);) {
      std::smatch found;
      if (std::regex_match(text, found, line))
        names.push_back(found[1].matched ? found[1].str() : found[2].str());
    }
    return names;
  }

  // The lines --last-failed prints before what it plays.
  static std::string said(const std::string& out) {
    std::string text;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("--last-failed", 0) == 0 || line.rfind("  ", 0) == 0) text += line + "\n";
    }
    return text;
  }

  fs::path suite() const { return folder.path() / "suite"; }
  fs::path record() const { return options.session.outDir / "last-run.json"; }
};

}  // namespace

// With one --out a machine, each machine's record holds its own shard's failures: its --last-failed
// plays all of them, also when the list has changed since and the split with it.
TEST_F(LastFailedTest, AShardPlaysAgainWhatFailedOfWhatItPlayedLastTime) {
  // s1, s4 and s6 fail: one in each of three parts ({s1, s2}, {s3, s4}, {s5, s6}).
  for (int i = 1; i <= 6; ++i) {
    writeText(suite() / ("s" + std::to_string(i) + ".scenario"),
              i == 1 || i == 4 || i == 6 ? kFails : kPasses);
  }
  struct Case {
    const char* what;
    bool oneOutAMachine;
    bool scenarioAddedSince;
  };
  const Case cases[] = {
      {"one --out a machine", true, false},
      {"one --out a machine, a scenario added since", true, true},
      {"one --out for all", false, false},
      {"one --out for all, a scenario added since", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(folder.path() / "out");
    fs::remove(suite() / "s0.scenario");
    auto outFor = [&](int shard) {
      return folder.path() / "out" / (c.oneOutAMachine ? "machine-" + std::to_string(shard) : "all");
    };
    for (int shard = 1; shard <= 3; ++shard) {
      options.shard = sim::Shard(shard, 3);
      options.session.outDir = outFor(shard);
      test({suite().string()});
    }
    // s0 moves the split: {s0, s1}, {s2, s3}, {s4, s5, s6}.
    if (c.scenarioAddedSince) writeText(suite() / "s0.scenario", kPasses);
    options.lastFailed = true;
    std::vector<std::vector<std::string>> replayed;
    for (int shard = 1; shard <= 3; ++shard) {
      options.shard = sim::Shard(shard, 3);
      options.session.outDir = outFor(shard);
      replayed.push_back(played(test({suite().string()}).out));
    }
    options.lastFailed = false;
    EXPECT_EQ(replayed, (std::vector<std::vector<std::string>>{{"s1"}, {"s4"}, {"s6"}}));
  }
}

// A matrix run's failures play again without the matrix, or with fewer devices, as far as what is asked
// holds them.
TEST_F(LastFailedTest, AMatrixRunsFailuresPlayInWhatIsAsked) {
  writeText(suite() / "upright.scenario", kUpright);
  writeText(suite() / "plain.scenario", kPasses);
  options.devices = {"iphone4", "ipad"};
  options.orientations = {"portrait", "landscape"};
  SimRun matrix = test({suite().string()});
  ASSERT_EQ(played(matrix.out).size(), 8u) << matrix.out;
  const std::string recorded = readText(record());
  const std::string header =
      "--last-failed: 3 failed when these paths were last tested: upright [ipad landscape], upright [ipad "
      "portrait], "
      "upright [iphone4 landscape]\n";
  struct Case {
    const char* what;
    std::vector<std::string> devices;
    std::vector<std::string> orientations;
    std::vector<std::string> played;
    int status;
    std::string said;
  };
  const Case cases[] = {
      {"without the matrix", {}, {}, {"upright"}, 0, header},
      {"on one of the devices",
       {"ipad"},
       {},
       {"upright [ipad]"},
       1,
       header + "  upright [iphone4 landscape]: not among the devices and orientations asked\n"},
      {"one way up",
       {"iphone4", "ipad"},
       {"landscape"},
       {"upright [iphone4 landscape]", "upright [ipad landscape]"},
       1,
       header + "  upright [ipad portrait]: not among the devices and orientations asked\n"},
      {"where it passed",
       {"iphone4"},
       {"portrait"},
       {},
       0,
       header + "  upright [ipad landscape]: not among the devices and orientations asked\n"
                "  upright [ipad portrait]: not among the devices and orientations asked\n"
                "  upright [iphone4 landscape]: not among the devices and orientations asked\n"
                "--last-failed: nothing to play\n"},
  };
  options.lastFailed = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeText(record(), recorded);
    options.devices = c.devices;
    options.orientations = c.orientations;
    SimRun replay = test({suite().string()});
    EXPECT_EQ(played(replay.out), c.played) << replay.out << replay.err;
    EXPECT_EQ(said(replay.out), c.said);
    EXPECT_EQ(replay.status, c.status);
  }
}

// What failed and is found no more, or is left out by --grep, is named; what is left plays.
TEST_F(LastFailedTest, SaysWhatTheRecordHoldsAndWhatItFound) {
  writeText(suite() / "call.scenario", kPasses);
  writeText(suite() / "first.scenario", kFails);
  writeText(suite() / "second.scenario", kFails);
  test({suite().string()});
  const std::string recorded = readText(record());
  const std::string header = "--last-failed: 2 failed when these paths were last tested: first, second\n";
  struct Case {
    const char* what;
    std::optional<std::string> renameFirst;  // to this name; empty to delete it
    bool deleteSecond;
    std::vector<std::string> grep;
    std::vector<std::string> played;
    std::string said;
  };
  const Case cases[] = {
      {"all found", std::nullopt, false, {}, {"first", "second"}, header},
      {"one renamed",
       "renamed",
       false,
       {},
       {"second"},
       header + "  first: not found now (renamed or deleted)\n"},
      {"both gone",
       "",
       true,
       {},
       {},
       header + "  first: not found now (renamed or deleted)\n  second: not found now (renamed or deleted)\n"
                "--last-failed: nothing to play\n"},
      {"--grep picks one",
       std::nullopt,
       false,
       {"sec"},
       {"second"},
       header + "  first: left out by --grep 'sec'\n"},
      {"--grep names one that passed",
       std::nullopt,
       false,
       {"call"},
       {},
       header + "  first: left out by --grep 'call'\n  second: left out by --grep 'call'\n"
                "--last-failed: nothing to play\n"},
  };
  options.lastFailed = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeText(suite() / "first.scenario", kFails);
    writeText(suite() / "second.scenario", kFails);
    fs::remove(suite() / "renamed.scenario");
    writeText(record(), recorded);
    if (c.renameFirst) {
      if (c.renameFirst->empty()) {
        fs::remove(suite() / "first.scenario");
      } else {
        fs::rename(suite() / "first.scenario", suite() / (*c.renameFirst + ".scenario"));
      }
    }
    if (c.deleteSecond) fs::remove(suite() / "second.scenario");
    options.grep = c.grep;
    SimRun replay = test({suite().string()});
    EXPECT_EQ(played(replay.out), c.played) << replay.out << replay.err;
    EXPECT_EQ(said(replay.out), c.said);
    EXPECT_EQ(replay.status, c.played.empty() ? 0 : 1) << replay.err;
  }
  // A --grep that picks nothing at all is a typo, as without --last-failed.
  writeText(record(), recorded);
  options.grep = {"nothing"};
  SimRun typo = test({suite().string()});
  EXPECT_EQ(typo.status, 2);
  EXPECT_EQ(typo.err, "tapdeck-sim: no scenario found has a name or tag that --grep 'nothing' picks\n");
}

// One record for each set of paths, however they are ordered or spelled.
TEST_F(LastFailedTest, TheRecordIsOfTheSetOfPaths) {
  writeText(suite() / "a.scenario", kFails);
  writeText(suite() / "b.scenario", kPasses);
  const std::string a = (suite() / "a.scenario").string();
  const std::string b = (suite() / "b.scenario").string();
  test({a, b});
  options.lastFailed = true;
  EXPECT_EQ(played(test({b, a}).out), std::vector<std::string>{"a"});
  EXPECT_EQ(played(test({b, a, a}).out), std::vector<std::string>{"a"});
  EXPECT_EQ(test({b}).out,
            "--last-failed: no earlier run of these paths in " + record().string() + ": nothing to play\n");
}

// A last-run.json that is not a record of runs (damaged, or someone else's file) is said to be so and
// left as it is: a run plays and keeps nothing, --last-failed refuses.
TEST_F(LastFailedTest, ADamagedRecordIsLeftAsItIsAndSaidToBe) {
  writeText(suite() / "a.scenario", kFails);
  for (const std::string text : {"{\"runs\": [", "my own notes\n", "{\"runs\": [{\"paths\": 1}]}"}) {
    SCOPED_TRACE(text);
    writeText(record(), text);
    options.lastFailed = false;
    SimRun run = test({suite().string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(played(run.out), std::vector<std::string>{"a"});
    EXPECT_NE(run.err.find("tapdeck-sim: warning: " + record().string() + " is not a record of test runs ("),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("left as it is, and this run's outcomes are not kept"), std::string::npos)
        << run.err;
    EXPECT_EQ(readText(record()), text);

    options.lastFailed = true;
    SimRun replay = test({suite().string()});
    EXPECT_EQ(replay.status, 2);
    EXPECT_EQ(replay.out, "");
    EXPECT_EQ(replay.err.rfind("tapdeck-sim: --last-failed cannot use " + record().string() +
                                   ": it is not a record of test runs (",
                               0),
              0u)
        << replay.err;
    EXPECT_EQ(readText(record()), text);
  }
}
