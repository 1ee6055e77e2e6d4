// Shared steps, parameters and tags through `test` and `run`: the fixture tests/sim/data/shared-steps holds
// call.scenario, which includes steps/open-options.scenario (a shared step that needs ${CONTACT}).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "sim_files.h"
#include "sim_run.h"
#include "test_command_fixture.h"
#include "tools/sim/commands/AffectedScenarios.h"
#include "tools/sim/commands/TestRounds.h"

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
