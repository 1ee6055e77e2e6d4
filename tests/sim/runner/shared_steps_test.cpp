// Shared steps, parameters and tags through `test` and `run`: the fixture tests/sim/data/shared-steps holds
// call.scenario, which includes steps/open-options.scenario (a shared step that needs ${CONTACT}).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "sim/helpers/sim_files.h"
#include "sim/helpers/sim_run.h"
#include "sim/helpers/test_command_fixture.h"
#include "tools/sim/runner/AffectedScenarios.h"
#include "tools/sim/runner/TestRounds.h"

namespace {

const fs::path kSuite = fs::path(TAPDECK_TEST_DATA_DIR) / "shared-steps";
const std::string kCall = (kSuite / "call.scenario").string();
const std::string kStep = (kSuite / "steps/open-options.scenario").string();

// `test` with the times of its lines left out, as "(T s)".
class SharedStepsTest : public TestCommandFixture {
 protected:
  SimRun test(std::vector<std::string> paths) {
    SimRun run = TestCommandFixture::test(std::move(paths));
    run.out = withoutTimes(run.out);
    return run;
  }
};

}  // namespace

TEST_F(SharedStepsTest, AFolderPlaysItsScenariosButNotItsSharedSteps) {
  SimRun run = test({kSuite.string()});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "ok call (T s)\n1 passed, 0 failed\n");
}

// Named on the command line, a shared step plays: it was asked for. It needs its parameter then.
TEST_F(SharedStepsTest, ASharedStepNamedOnTheCommandLinePlaysWithItsParameters) {
  SimRun unset = test({kStep});
  EXPECT_EQ(unset.status, 2);
  EXPECT_EQ(unset.out, "");
  EXPECT_EQ(unset.err, "tapdeck-sim: " + kStep +
                           ":4: parameter CONTACT has no value (give it by include ... CONTACT=VALUE, --param "
                           "CONTACT=VALUE or a 'param CONTACT=VALUE' line)\n");

  options.session.params = {{"CONTACT", "2"}};
  SimRun given = test({kStep});
  EXPECT_EQ(given.status, 0) << given.err;
  EXPECT_EQ(given.out, "ok open-options (T s)\n1 passed, 0 failed\n");
}

// Every parameter without a value is named, in each file, before anything plays; and only those of the
// scenarios the run would play stop it.
TEST_F(SharedStepsTest, EveryMissingValueIsNamedAndOnlyThoseOfWhatPlaysStopTheRun) {
  const fs::path suite = folder.path() / "suite";
  writeText(suite / "a.scenario", "present\ntap contact ${A}\ntap contact ${B}\n");
  writeText(suite / "b.scenario", "include steps/open.scenario\n");
  writeText(suite / "steps/open.scenario", "present\ntap contact ${C}\n");
  writeText(suite / "c.scenario", "present\nexpect sliders.length == 2\n");
  auto missing = [&](const std::string& place, const std::string& name) {
    return "tapdeck-sim: " + place + ": parameter " + name + " has no value (give it by include ... " + name +
           "=VALUE, --param " + name + "=VALUE or a 'param " + name + "=VALUE' line)\n";
  };
  const std::string a = (suite / "a.scenario").string();
  const std::string inB = (suite / "steps/open.scenario").string() + ":2 (included from " +
                          (suite / "b.scenario").string() + ":1)";
  struct Case {
    const char* what;
    std::vector<std::string> grep;
    std::optional<sim::Shard> shard;
    bool lastFailed;
    int status;
    std::string out;
    std::string err;
  };
  const std::string playsC = "FAIL c: " + (suite / "c.scenario").string() +
                             ":2: expected sliders.length == 2, got 1\n0 passed, 1 failed\n";
  const Case cases[] = {
      {"all of them", {}, std::nullopt, false, 2, "", missing(a + ":2", "A") + missing(a + ":3", "B") +
                                                                    missing(inB, "C")},
      {"--grep leaves them out", {"c"}, std::nullopt, false, 1, playsC, ""},
      {"the shard that plays a", {}, sim::Shard(1, 3), false, 2, "",
       missing(a + ":2", "A") + missing(a + ":3", "B")},
      {"a shard without them", {}, sim::Shard(3, 3), false, 1, playsC, ""},
      {"--last-failed plays c alone", {}, std::nullopt, true, 1,
       "--last-failed: 1 failed when these paths were last tested: c\n" + playsC, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    options.grep = c.grep;
    options.shard = c.shard;
    options.lastFailed = c.lastFailed;
    SimRun run = test({suite.string()});
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
  }
}

// --param comes before the scenario's param line: contact 99 is no favourite, and the failure names the
// included line and the include line.
TEST_F(SharedStepsTest, ParamOnTheCommandLineComesBeforeAParamLineAndErrorsNameTheChain) {
  options.session.params = {{"CONTACT", "99"}};
  SimRun run = test({kSuite.string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out.substr(0, run.out.find('\n')),
            "FAIL call: " + kStep + ":4 (included from " + kCall + ":4): no contact with tag 99 in the slider");
}

TEST_F(SharedStepsTest, GrepMatchesTagsAsWellAsNames) {
  options.grep = {"smoke"};
  EXPECT_EQ(test({kSuite.string()}).out, "ok call (T s)\n1 passed, 0 failed\n");
  options.grep.clear();
  options.grepInvert = {"calls"};
  SimRun none = test({kSuite.string()});
  EXPECT_EQ(none.status, 2);
  EXPECT_EQ(none.err, "tapdeck-sim: no scenario found has a name or tag that --grep-invert 'calls' picks\n");
}

// `test --watch` plays a scenario again when a file it includes changes.
TEST_F(SharedStepsTest, AChangeToAnIncludedFileTouchesTheScenariosThatIncludeIt) {
  options.paths = {kSuite.string()};
  sim::TestRounds rounds(options);
  ASSERT_FALSE(rounds.read());
  sim::AffectedScenarios affected(options, {{kStep, false}});
  affected.look(rounds.current());
  ASSERT_EQ(rounds.current().scenarios.size(), 1u);
  EXPECT_TRUE(affected.touches(rounds.current().scenarios[0]));
  EXPECT_FALSE(affected.all());
}

// The JSON events of an included line name its own file and line, and the include line.
TEST_F(SharedStepsTest, JsonEventsOfIncludedLinesNameWhereTheyWereWritten) {
  sim::RunCommand::Options run;
  run.scenario = kCall;
  run.session = options.session;
  run.json = true;
  SimRun played = runCommand(run);
  ASSERT_EQ(played.status, 0) << played.err;
  std::istringstream lines(played.out);
  std::vector<nlohmann::json> taps;
  std::vector<nlohmann::json> opens;
  for (std::string line; std::getline(lines, line);) {
    auto event = nlohmann::json::parse(line);
    if (event["type"] == "tap") taps.push_back(event);
    if (event["type"] == "open") opens.push_back(event);
  }
  ASSERT_EQ(taps.size(), 2u);
  EXPECT_EQ(taps[0]["line"], 4);
  EXPECT_EQ(taps[0]["file"], kStep);
  EXPECT_EQ(taps[0]["included_from"], nlohmann::json::array({kCall + ":4"}));
  EXPECT_EQ(taps[1]["line"], 5);
  EXPECT_FALSE(taps[1].contains("file"));
  ASSERT_EQ(opens.size(), 1u);
  EXPECT_EQ(opens[0]["line"], 5);
}

// A shared step's `expect snapshot` checked by two scenarios is one reference picture: updating writes
// it once when both draw the same picture, even played at once, and refuses, leaving it as it was, when
// they draw different ones. Nothing is left aside either way but the two pictures that differ.
TEST_F(SharedStepsTest, UpdatingAReferenceTwoScenariosShareWritesItOnceOrRefusesWhenTheyDiffer) {
  const fs::path suite = folder.path() / "suite";
  writeText(suite / "steps/row.scenario", "present\nwait idle\nexpect snapshot row.png\n");
  writeText(suite / "a.scenario", "include steps/row.scenario\n");
  writeText(suite / "b.scenario", "include steps/row.scenario\ntap contact 2\n");
  options.session.updateSnapshots = true;
  options.jobs = 2;
  SimRun same = test({suite.string()});
  EXPECT_EQ(same.status, 0) << same.err;
  EXPECT_EQ(same.out, "ok a (T s)\nok b (T s)\n2 passed, 0 failed\n");
  EXPECT_TRUE(fs::is_regular_file(suite / "steps/row.png"));
  options.session.updateSnapshots = false;
  EXPECT_EQ(test({suite.string()}).status, 0) << "both compare with the one picture";

  const std::string before = readText(suite / "steps/row.png");
  writeText(suite / "b.scenario", "set labelColor 1\ninclude steps/row.scenario\n");
  options.session.updateSnapshots = true;
  SimRun different = test({suite.string()});
  EXPECT_EQ(different.status, 2);
  const fs::path reference = fs::absolute(suite / "steps/row.png").lexically_normal();
  const fs::path asideA = folder.path() / "out/a/shared-1-row.png";
  const fs::path asideB = folder.path() / "out/b/shared-1-row.png";
  EXPECT_EQ(different.err.substr(0, different.err.find(" (")),
            "tapdeck-sim: " + (suite / "a.scenario").string() + ":1 and " + (suite / "b.scenario").string() +
                ":2 would write different pictures to " + reference.string());
  EXPECT_NE(different.err.find("it is left as it was; theirs are " + asideA.string() + " and " + asideB.string()),
            std::string::npos)
      << different.err;
  EXPECT_EQ(readText(suite / "steps/row.png"), before);
  EXPECT_TRUE(fs::is_regular_file(asideA) && fs::is_regular_file(asideB));
}
