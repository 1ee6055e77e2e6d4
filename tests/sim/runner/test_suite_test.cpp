// `tapdeck-sim test` over a folder of scenarios that pass, fail and stop, each in a process of its own.
#include "sim/helpers/sim_run.h"
#include "tools/sim/commands/MergeCommand.h"
#include "tools/sim/commands/TestCommand.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>
#include <sstream>

#include "sim/helpers/junit_xml.h"
#include "sim/helpers/sim_files.h"
#include "sim/helpers/test_command_fixture.h"

namespace {

using Tested = SimRun;

class TestCommandTest : public TestCommandFixture {
 protected:
  // The scenarios folder: one that passes, one whose URL is wrong, one that cannot be carried out, one in
  // a sub-folder that passes, and a file that is not a scenario.
  fs::path writeScenarios() {
    fs::path scenarios = folder.path() / "scenarios";
    writeText(scenarios / "call.scenario",
              "present\nwait idle\ntap contact 2\nwait idle\ntap option call\n"
              "expect open facetime-audio://(555)1234567\nsnapshot after-call.png\n");
    writeText(scenarios / "wrong-url.scenario",
              "present\nwait idle\ntap contact 2\nwait idle\ntap option message\nexpect open tel://5551234567\n");
    writeText(scenarios / "broken.scenario", "present\njump\n");
    writeText(scenarios / "landscape/row.scenario", "orientation landscape\npresent\nexpect sliders[0].frame[2] == 568\n");
    writeText(scenarios / "notes.txt", "not a scenario\n");
    return scenarios;
  }
};

}  // namespace

TEST_F(TestCommandTest, PrintsALineAScenarioInFileOrderAndAClosingLine) {
  fs::path scenarios = writeScenarios();
  options.junitFile = folder.path() / "reports/junit.xml";
  Tested tested = test({scenarios.string()});
  EXPECT_EQ(tested.status, 1);
  EXPECT_EQ(tested.err, "");
  const std::string dir = scenarios.string();
  EXPECT_EQ(withoutTimes(tested.out),
            "FAIL broken: " + dir + "/broken.scenario:2: unknown command 'jump'\n"
            "ok call (T s)\n"
            "ok landscape/row (T s)\n"
            "FAIL wrong-url: " + dir + "/wrong-url.scenario:6: expected open tel://5551234567, got open sms://(555)1234567\n"
            "2 passed, 2 failed\n");
  // Each scenario's relative files go under the output folder, in a folder of its name.
  EXPECT_TRUE(fs::exists(folder.path() / "out/call/after-call.png"));

  JUnitDocument report = JUnitDocument::parse(readText(*options.junitFile));
  ASSERT_TRUE(report.valid()) << report.error();
  EXPECT_EQ(report.suite["tests"], "4");
  EXPECT_EQ(report.suite["failures"], "1");
  EXPECT_EQ(report.suite["errors"], "1");
  ASSERT_EQ(report.cases.size(), 4u);
  EXPECT_EQ(report.cases[0].outcome, "error");
  EXPECT_EQ(report.cases[1].attributes["name"], "call");
  EXPECT_EQ(report.cases[1].outcome, "");
  EXPECT_EQ(report.cases[3].outcome, "failure");
  EXPECT_EQ(report.cases[3].message,
            dir + "/wrong-url.scenario:6: expected open tel://5551234567, got open sms://(555)1234567");
}

TEST_F(TestCommandTest, ManyProcessesPrintWhatOneDoes) {
  fs::path scenarios = writeScenarios();
  Tested one = test({scenarios.string()});
  options.jobs = 3;
  // A file given before its folder plays first, and once.
  Tested three = test({(scenarios / "wrong-url.scenario").string(), scenarios.string()});
  EXPECT_EQ(three.status, 1);
  std::string wrongUrl = one.out.substr(one.out.find("FAIL wrong-url"));
  wrongUrl = wrongUrl.substr(0, wrongUrl.find('\n') + 1);
  std::string others = one.out.substr(0, one.out.find("2 passed"));
  others.erase(others.find(wrongUrl), wrongUrl.size());
  EXPECT_EQ(withoutTimes(three.out), withoutTimes(wrongUrl + others + "2 passed, 2 failed\n"));
}

TEST_F(TestCommandTest, AllPassingExitsZeroAndKeepGoingReportsEveryFailure) {
  fs::path scenarios = writeScenarios();
  Tested passing = test({(scenarios / "call.scenario").string(), (scenarios / "landscape").string()});
  EXPECT_EQ(passing.status, 0) << passing.out;
  EXPECT_EQ(withoutTimes(passing.out), "ok call (T s)\nok row (T s)\n2 passed, 0 failed\n");

  writeText(scenarios / "two.scenario", "present\nexpect sliders.length == 2\nexpect no-open\nexpect log.length == 0\n");
  options.session.keepGoing = true;
  Tested both = test({(scenarios / "two.scenario").string()});
  EXPECT_EQ(both.status, 1);
  const std::string file = (scenarios / "two.scenario").string();
  EXPECT_EQ(both.out, "FAIL two: " + file + ":2: expected sliders.length == 2, got 1\n  " + file +
                          ":4: expected log.length == 0, got 1\n0 passed, 1 failed\n");
}

TEST_F(TestCommandTest, PathsThatCannotBePlayedExitTwo) {
  fs::path scenarios = writeScenarios();
  fs::path empty = folder.path() / "empty";
  fs::create_directories(empty);
  ASSERT_EQ(mkfifo((folder.path() / "fifo.scenario").c_str(), 0600), 0);
  writeText(folder.path() / "shared/steps/open.scenario", "present\n");
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{scenarios.string(), (folder.path() / "nowhere").string()},
       "tapdeck-sim: " + (folder.path() / "nowhere").string() + " does not exist\n"},
      {{empty.string()}, "tapdeck-sim: no *.scenario files found in " + empty.string() + "\n"},
      // Shared steps alone: said so, as a folder holding nothing is not what the user has.
      {{(folder.path() / "shared/steps").string()},
       "tapdeck-sim: no scenario to play in " + (folder.path() / "shared/steps").string() +
           ": its *.scenario files are shared steps (in a folder named steps), which play when included or named on "
           "the command line\n"},
      {{empty.string(), (folder.path() / "shared").string()},
       "tapdeck-sim: no scenario to play in " + empty.string() + ", " + (folder.path() / "shared").string() +
           ": its *.scenario files are shared steps (in a folder named steps), which play when included or named on "
           "the command line\n"},
      {{(folder.path() / "fifo.scenario").string()},
       "tapdeck-sim: cannot read scenario " + (folder.path() / "fifo.scenario").string() + ": not a regular file\n"},
  };
  for (const auto& [paths, message] : cases) {
    Tested tested = test(paths);
    EXPECT_EQ(tested.status, 2) << message;
    EXPECT_EQ(tested.err, message);
    EXPECT_EQ(tested.out, "") << "nothing is played";
  }
  options.session.files.root = folder.path() / "no-root";
  Tested noRoot = test({scenarios.string()});
  EXPECT_EQ(noRoot.status, 2);
  EXPECT_EQ(noRoot.err, "tapdeck-sim: device root " + (folder.path() / "no-root").string() + " is not a folder\n");
}

// The split is by name, over the whole list found, whichever part a machine plays.
TEST_F(TestCommandTest, ShardsPlayDisjointPartsByNameThatTogetherAreTheWholeRun) {
  fs::path scenarios = writeScenarios();
  const std::string dir = scenarios.string();
  options.shard = sim::Shard(1, 2);
  Tested first = test({scenarios.string()});
  EXPECT_EQ(first.status, 1);
  EXPECT_EQ(withoutTimes(first.out),
            "FAIL broken: " + dir + "/broken.scenario:2: unknown command 'jump'\n"
            "ok call (T s)\n"
            "1 passed, 1 failed\n");
  options.shard = sim::Shard(2, 2);
  Tested second = test({scenarios.string()});
  EXPECT_EQ(withoutTimes(second.out),
            "ok landscape/row (T s)\n"
            "FAIL wrong-url: " + dir + "/wrong-url.scenario:6: expected open tel://5551234567, got open sms://(555)1234567\n"
            "1 passed, 1 failed\n");
  // More parts than scenarios: a part can be empty, and then passes having played nothing.
  options.shard = sim::Shard(1, 5);
  Tested none = test({scenarios.string()});
  EXPECT_EQ(none.status, 0);
  EXPECT_EQ(none.out, "0 passed, 0 failed\n");
}

// --grep picks by name first; the shard's split is of what it picked.
TEST_F(TestCommandTest, GrepPicksByNameBeforeTheShardSplits) {
  fs::path scenarios = writeScenarios();
  options.grep = {"r"};
  options.grepInvert = {"url"};
  Tested picked = test({scenarios.string()});
  EXPECT_EQ(withoutTimes(picked.out), "FAIL broken: " + scenarios.string() +
                                          "/broken.scenario:2: unknown command 'jump'\nok landscape/row (T s)\n"
                                          "1 passed, 1 failed\n");
  options.shard = sim::Shard(2, 2);
  EXPECT_EQ(withoutTimes(test({scenarios.string()}).out), "ok landscape/row (T s)\n1 passed, 0 failed\n");

  options.grep = {"no such name"};
  Tested none = test({scenarios.string()});
  EXPECT_EQ(none.status, 2);
  EXPECT_EQ(none.err, "tapdeck-sim: no scenario found has a name or tag that --grep 'no such name' and --grep-invert 'url' picks\n");
  EXPECT_EQ(none.out, "");
}

// Two machines each play a shard into a JUnit file of its own; their merge is the unsharded run's file.
TEST_F(TestCommandTest, MergedShardsAreTheUnshardedRunCaseByCase) {
  fs::path scenarios = writeScenarios();
  options.junitFile = folder.path() / "whole.xml";
  test({scenarios.string()});
  for (int index = 1; index <= 2; ++index) {
    options.shard = sim::Shard(index, 2);
    options.junitFile = folder.path() / ("shard-" + std::to_string(index) + ".xml");
    test({scenarios.string()});
  }
  const fs::path merged = folder.path() / "merged/junit.xml";
  std::ostringstream out;
  std::ostringstream err;
  sim::MergeCommand::Options merge{merged, {folder.path() / "shard-2.xml", folder.path() / "shard-1.xml"}, {}};
  EXPECT_EQ(sim::MergeCommand::run(merge, out, err), 0) << err.str();
  EXPECT_EQ(out.str(), "merged 2 files: 2 passed, 2 failed\n");

  JUnitDocument whole = JUnitDocument::parse(readText(folder.path() / "whole.xml"));
  JUnitDocument joined = JUnitDocument::parse(readText(merged));
  ASSERT_TRUE(joined.valid()) << joined.error();
  // Times differ from run to run (and when the run started is the unsharded run's own); all else is
  // the same, case by case.
  auto withoutTime = [](std::map<std::string, std::string> attributes) {
    attributes.erase("time");
    attributes.erase("timestamp");
    return attributes;
  };
  EXPECT_EQ(withoutTime(joined.suite), withoutTime(whole.suite));
  ASSERT_EQ(joined.cases.size(), 4u);
  ASSERT_EQ(joined.cases.size(), whole.cases.size());
  for (std::size_t i = 0; i < whole.cases.size(); ++i) {
    EXPECT_EQ(withoutTime(joined.cases[i].attributes), withoutTime(whole.cases[i].attributes));
    EXPECT_EQ(joined.cases[i].outcome, whole.cases[i].outcome);
    EXPECT_EQ(joined.cases[i].message, whole.cases[i].message);
    EXPECT_EQ(joined.cases[i].text, whole.cases[i].text);
  }

  // A shard with the whole run is of another run.
  merge.inputs = {folder.path() / "shard-1.xml", folder.path() / "whole.xml"};
  std::ostringstream overlapOut;
  std::ostringstream overlapErr;
  EXPECT_EQ(sim::MergeCommand::run(merge, overlapOut, overlapErr), 2);
  const std::string one = (folder.path() / "shard-1.xml").string();
  const std::string all = (folder.path() / "whole.xml").string();
  EXPECT_EQ(overlapErr.str(), "tapdeck-sim: inputs of another run than " + one + " (test " + scenarios.string() +
                                  " --shard I/2):\n  " + all + ": test " + scenarios.string() + "\n");
  EXPECT_EQ(overlapOut.str(), "");
}

// Each scenario's device shares what it can of the root's files (hard links where the file system
// allows): whatever a scenario writes, in its settings or its address book, the root stays as it was,
// with the people of --contacts too.
TEST_F(TestCommandTest, ScenariosLeaveTheRootsFilesAsTheyWere) {
  fs::path root = folder.path() / "root";
  fs::copy(TAPDECK_SAMPLE_DEVICE, root, fs::copy_options::recursive);
  const fs::path people = fs::path(TAPDECK_TEST_DATA_DIR).parent_path().parent_path() / "vcard/data/v40-data-png.vcf";
  fs::path scenarios = folder.path() / "scenarios";
  fs::create_directories(scenarios);
  fs::copy_file(people, scenarios / "people.vcf");
  writeText(scenarios / "settings.scenario",
            "set contactSize 80\nunset isActive\npresent\ndismiss\nsettings garbage\npresent\n");
  writeText(scenarios / "without-settings.scenario", "settings none\npresent\n");
  writeText(scenarios / "people.scenario", "contacts people.vcf\npresent\nwait 1\n");
  const auto before = filesUnder(root);
  options.session.files.root = root;
  options.jobs = 2;

  for (bool givenPeople : {false, true}) {
    SCOPED_TRACE(givenPeople ? "with --contacts" : "without --contacts");
    if (givenPeople) options.session.files.contacts = contacts::ContactsDevice::Source{people, "all"};
    Tested tested = test({scenarios.string()});
    EXPECT_EQ(tested.status, 0) << tested.out << tested.err;
    EXPECT_EQ(filesUnder(root), before);
  }
}
