// `test --list`, `--max-failures` and `--timeout`: what would play, a run cut short after its failures,
// and a scenario stopped for its real time.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "sim/helpers/junit_xml.h"
#include "sim/helpers/test_command_fixture.h"

namespace {

const char* const kPassingLines = "present\nexpect sliders.length == 1\n";
const char* const kFailingLines = "present\nexpect sliders.length == 2\n";

class TestLimitsTest : public TestCommandFixture {
 protected:
  // Two that fail, then three that pass, one of them in a sub-folder.
  fs::path writeSuite() {
    fs::path suite = folder.path() / "suite";
    writeText(suite / "a-fails.scenario", kFailingLines);
    writeText(suite / "b-fails.scenario", kFailingLines);
    writeText(suite / "c-passes.scenario", kPassingLines);
    writeText(suite / "d-passes.scenario", kPassingLines);
    writeText(suite / "sub/e-passes.scenario", kPassingLines);
    return suite;
  }

  // Every file under the output folder with its bytes.
  std::map<fs::path, std::string> outputs() const {
    std::map<fs::path, std::string> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder.path() / "out", ec), end; !ec && it != end; it.increment(ec)) {
      files[it->path()] = it->is_regular_file() ? readText(it->path()) : "(folder)";
    }
    return files;
  }
};

// The names at the start of a run's result lines ("ok NAME (...)", "FAIL NAME: ...").
std::string playedNames(const std::string& out) {
  std::string names;
  static const std::regex line(R"(^(?:ok (.*) \(\d+\.\d\d s\)|FAIL ([^:]*):.*)$)");
  std::istringstream lines(out);
  for (std::string text; std::getline(lines, text);) {
    std::smatch match;
    if (std::regex_match(text, match, line)) names += (match[1].matched ? match[1] : match[2]).str() + "\n";
  }
  return names;
}

}  // namespace

// The list is what the same run would play, after --last-failed, --grep and --shard, and nothing plays.
TEST_F(TestLimitsTest, ListNamesWhatTheRunWouldPlayAndPlaysNothing) {
  const fs::path suite = writeSuite();
  test({suite.string()});  // the record that --last-failed reads
  using Options = sim::SuiteOptions;
  struct Case {
    const char* what;
    std::function<void(Options&)> choose;
    std::string listed;
  };
  const Case cases[] = {
      {"all", [](Options&) {}, "a-fails\nb-fails\nc-passes\nd-passes\nsub/e-passes\n"},
      {"--grep twice", [](Options& o) { o.grep = {"a-", "sub/"}; }, "a-fails\nsub/e-passes\n"},
      {"--grep then --shard", [](Options& o) { o.grep = {"/^[a-d]/"}; o.shard = sim::Shard(2, 2); },
       "c-passes\nd-passes\n"},
      {"--last-failed", [](Options& o) { o.lastFailed = true; }, "a-fails\nb-fails\n"},
      {"--last-failed, --grep-invert", [](Options& o) { o.lastFailed = true; o.grepInvert = {"a-"}; }, "b-fails\n"},
      {"a matrix", [](Options& o) { o.devices = {"iphone4", "ipad"}; o.grep = {"/^[cd]/"}; },
       "c-passes [iphone4]\nc-passes [ipad]\nd-passes [iphone4]\nd-passes [ipad]\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Options plain = options;
    c.choose(options);
    const auto before = outputs();
    options.list = true;
    SimRun listed = test({suite.string()});
    EXPECT_EQ(listed.status, 0) << listed.err;
    EXPECT_EQ(listed.out, c.listed);
    // What --last-failed says of its record goes beside the list, which holds the names alone.
    if (options.lastFailed) {
      EXPECT_EQ(listed.err.rfind("--last-failed: 2 failed when these paths were last tested", 0), 0u) << listed.err;
    } else {
      EXPECT_EQ(listed.err, "");
    }
    EXPECT_EQ(outputs(), before) << "a list writes nothing, the record of the last run included";
    options.list = false;
    options.jobs = 2;
    EXPECT_EQ(playedNames(test({suite.string()}).out), c.listed) << "the run plays what the list names";
    options = plain;
  }
}

// What a list would not do is refused, naming both options, before anything is read or played.
TEST_F(TestLimitsTest, ListRefusesWhatPlaysOrWritesResults) {
  const fs::path suite = writeSuite();
  using Options = sim::SuiteOptions;
  const std::pair<std::function<void(Options&)>, std::string> cases[] = {
      {[](Options& o) { o.watch = true; }, "--watch, which plays"},
      {[this](Options& o) { o.junitFile = folder.path() / "junit.xml"; }, "--junit, which writes the results"},
      {[this](Options& o) { o.reportDir = folder.path() / "report"; }, "--report, which writes the results"},
      {[this](Options& o) { o.recordDir = folder.path() / "recordings"; }, "--record-dir, which records the plays"},
      {[](Options& o) { o.session.updateSnapshots = true; },
       "--update-snapshots, which writes the pictures a play makes"},
  };
  for (const auto& [choose, what] : cases) {
    const Options plain = options;
    options.list = true;
    choose(options);
    SimRun refused = test({suite.string()});
    EXPECT_EQ(refused.status, 2) << what;
    EXPECT_EQ(refused.err, "tapdeck-sim: --list plays nothing: it does not go with " + what + "\n");
    EXPECT_EQ(refused.out, "");
    options = plain;
  }
  EXPECT_FALSE(fs::exists(folder.path() / "out")) << "nothing was read or written";
}

// One process at a time: the first failure ends the run; under -j 2 the scenario already playing beside
// it finishes and counts. Those left are reported as not played everywhere the run reports, and keep
// their earlier outcome in the record --last-failed reads.
TEST_F(TestLimitsTest, MaxFailuresStartsNothingAfterTheNthFailure) {
  const fs::path suite = writeSuite();
  const std::string dir = suite.string();
  const std::string failLine = ": expected sliders.length == 2, got 1\n";
  const std::string skipLine = ": not played: 1 scenario failed before it could start (--max-failures 1)\n";
  options.maxFailures = 1;
  options.junitFile = folder.path() / "junit.xml";
  options.reportDir = folder.path() / "report";
  SimRun one = test({dir});
  EXPECT_EQ(one.status, 1);
  EXPECT_EQ(one.out, "FAIL a-fails: " + dir + "/a-fails.scenario:2" + failLine +  //
                         "SKIP b-fails" + skipLine + "SKIP c-passes" + skipLine + "SKIP d-passes" + skipLine +
                         "SKIP sub/e-passes" + skipLine + "0 passed, 1 failed, 4 not played\n" +
                         "report: " + options.reportDir.string() + "/index.html\n");
  EXPECT_EQ(readText(folder.path() / "out/last-run.json").find("b-fails"), std::string::npos)
      << "one not played has no new outcome";

  JUnitDocument junit = JUnitDocument::parse(readText(*options.junitFile));
  ASSERT_TRUE(junit.valid()) << junit.error();
  EXPECT_EQ(junit.suite["skipped"], "4");
  EXPECT_EQ(junit.suite["failures"], "1");
  ASSERT_EQ(junit.cases.size(), 5u);
  EXPECT_EQ(junit.cases[4].outcome, "skipped");
  EXPECT_EQ(junit.cases[4].message, "not played: 1 scenario failed before it could start (--max-failures 1)");
  EXPECT_EQ(junit.cases[4].attributes["classname"], dir + "/sub");

  const std::string index = readText(options.reportDir / "index.html");
  EXPECT_NE(index.find("0 passed, 1 failed, 4 not played"), std::string::npos);
  EXPECT_NE(index.find("<tr class=\"not-played\" data-status=\"not-played\"><th scope=\"row\">b-fails</th>"
                       "<td><span class=\"status not-played\">Not played</span>"),
            std::string::npos)
      << "a row without a page, saying why";
  // The failed one first, the ones not played last.
  EXPECT_LT(index.find(">a-fails<"), index.find(">b-fails<"));

  options.jobs = 2;
  options.junitFile.reset();
  options.reportDir.clear();
  SimRun two = test({dir});
  EXPECT_EQ(two.out, "FAIL a-fails: " + dir + "/a-fails.scenario:2" + failLine + "FAIL b-fails: " + dir +
                         "/b-fails.scenario:2" + failLine + "SKIP c-passes" + skipLine + "SKIP d-passes" + skipLine +
                         "SKIP sub/e-passes" + skipLine + "0 passed, 2 failed, 3 not played\n");

  // Not reached: everything plays, and the count is as without the option.
  options.maxFailures = 3;
  SimRun all = test({dir});
  EXPECT_EQ(withoutTimes(all.out).substr(withoutTimes(all.out).rfind("ok")), "ok sub/e-passes (T s)\n3 passed, 2 failed\n");
}

// A scenario still playing past its time is stopped and fails at the line it was on; the others play on.
TEST_F(TestLimitsTest, TimeoutStopsAScenarioAtTheLineItWasOn) {
  const fs::path suite = folder.path() / "suite";
  std::string slow = "present\nwait idle\n";
  for (int i = 0; i < 3000; ++i) slow += "snapshot s.png\n";  // each takes a few milliseconds
  writeText(suite / "slow.scenario", slow);
  writeText(suite / "quick.scenario", kPassingLines);
  options.timeoutSeconds = 0.5;
  options.jobs = 2;
  options.junitFile = folder.path() / "junit.xml";
  SimRun timed = test({suite.string()});
  EXPECT_EQ(timed.status, 1);
  std::smatch match;
  const std::string out = withoutTimes(timed.out);
  ASSERT_TRUE(std::regex_match(out, match,
                               std::regex("ok quick \\(T s\\)\nFAIL slow: " + suite.string() +
                                          "/slow\\.scenario:(\\d+): still playing after --timeout 0\\.5 s of real "
                                          "time: stopped\n1 passed, 1 failed\n")))
      << out;
  const int line = std::stoi(match[1]);
  EXPECT_GE(line, 3) << "on one of the snapshot lines";
  EXPECT_LT(line, 3002) << "before the end";

  JUnitDocument junit = JUnitDocument::parse(readText(*options.junitFile));
  ASSERT_TRUE(junit.valid()) << junit.error();
  ASSERT_EQ(junit.cases.size(), 2u);
  EXPECT_EQ(junit.cases[1].outcome, "failure");
  EXPECT_GE(std::stod(junit.cases[1].attributes["time"]), 0.5);
}
