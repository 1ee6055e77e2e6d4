// `tapdeck-sim test --devices ... --orientations ...`: each scenario once per combination, under its
// combination's name, with pictures and references of its own.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>
#include <set>

#include "sim/helpers/junit_xml.h"
#include "sim/helpers/sim_files.h"
#include "sim/helpers/sim_run.h"
#include "sim/helpers/test_command_fixture.h"
#include "tools/sim/commands/TestCommand.h"

namespace {

// Plays small scenario folders over lists of devices and orientations and checks what the command
// prints, its exit status and the files it leaves. A test fills the fixture's options, plays
// through test() and reads pictures, states and reports under the fixture's folder. The options
// last from one call to the next within a test, so a later run keeps whatever an earlier step set
// unless it is cleared or replaced.
class TestMatrixTest : public TestCommandFixture {
 protected:
  void SetUp() override {
    // An overridden SetUp replaces the base's, so the fixture is prepared only because it is
    // called here.
    TestCommandFixture::SetUp();
    // Two jobs, yet the tests compare whole outputs, so the order of the lines must not depend on
    // which scenario ends first.
    options.jobs = 2;
  }

  // Hides the base's test(), which takes a list of paths. The base's name must be spelled out:
  // unqualified, the braces would make a path again and the call would recurse.
  SimRun test(const fs::path& path) { return TestCommandFixture::test({path.string()}); }

  // One scenario for every device, writing a picture and the state it ends in, and one with a device
  // line of its own.
  fs::path writeScenarios() {
    fs::path scenarios = folder.path() / "scenarios";
    // No device line, so this one plays on each device given. Its files land in out/row/ with the
    // combination before the extension: row.png becomes row@ipad-portrait.png.
    writeText(scenarios / "row.scenario", "present\nwait idle\nsnapshot row.png\nstate row.json\n");
    writeText(scenarios / "tablet.scenario", "device ipad\npresent\nwait idle\nexpect sliders.length == 1\n");
    return scenarios;
  }

  // The width of the row a state file shows: the width of the screen as the device is held.
  static double rowWidth(const fs::path& stateFile) {
    // With exceptions turned off, text that is not JSON gives a discarded value, and the -1
    // returned for it matches no screen width.
    auto state = nlohmann::json::parse(readText(stateFile), nullptr, false);
    if (state.is_discarded()) return -1;
    return state["sliders"][0]["frame"][2].get<double>();
  }
};

}  // namespace

TEST_F(TestMatrixTest, PlaysEachCombinationUnderItsNameWithPicturesOfItsOwn) {
  fs::path scenarios = writeScenarios();
  // Two devices held two ways make four plays of row; tablet is held to ipad by its device line
  // and adds two, hence the six passed below.
  options.devices = {"iphone4", "ipad"};
  options.orientations = {"portrait", "landscape"};
  options.junitFile = folder.path() / "junit.xml";
  options.reportDir = folder.path() / "report";
  SimRun run = test(scenarios);
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_EQ(run.err, "");
  // Results go by scenario, then device, then orientation, in the order the options list them. The
  // note on tablet's device line comes before them all.
  EXPECT_EQ(withoutTimes(run.out),
            "tablet: plays on ipad only (its device line)\n"
            "ok row [iphone4 portrait] (T s)\n"
            "ok row [iphone4 landscape] (T s)\n"
            "ok row [ipad portrait] (T s)\n"
            "ok row [ipad landscape] (T s)\n"
            "ok tablet [ipad portrait] (T s)\n"
            "ok tablet [ipad landscape] (T s)\n"
            "6 passed, 0 failed\n"
            "report: " + (folder.path() / "report/index.html").string() + "\n");

  // Each combination played on its device held its way, into files of its own.
  const std::pair<std::string, double> widths[] = {
      {"iphone4-portrait", 320}, {"iphone4-landscape", 480}, {"ipad-portrait", 768}, {"ipad-landscape", 1024}};
  // File names join device and orientation with a hyphen, where the printed names have a space.
  for (const auto& [combination, width] : widths) {
    SCOPED_TRACE(combination);
    EXPECT_TRUE(fs::is_regular_file(folder.path() / ("out/row/row@" + combination + ".png")));
    EXPECT_EQ(rowWidth(folder.path() / ("out/row/row@" + combination + ".json")), width);
  }
  // A picture under the plain name would be one that all four combinations write over.
  EXPECT_FALSE(fs::exists(folder.path() / "out/row/row.png"));

  JUnitDocument junit = JUnitDocument::parse(readText(*options.junitFile));
  ASSERT_TRUE(junit.valid()) << junit.error();
  std::vector<std::string> cases;
  for (auto& testCase : junit.cases) cases.push_back(testCase.attributes["name"]);
  // The JUnit cases carry the printed names in the printed order, and the report's page must hold
  // each of them.
  EXPECT_EQ(cases, (std::vector<std::string>{"row [iphone4 portrait]", "row [iphone4 landscape]", "row [ipad portrait]",
                                             "row [ipad landscape]", "tablet [ipad portrait]", "tablet [ipad landscape]"}));
  const std::string index = readText(options.reportDir / "index.html");
  for (const std::string& name : cases) EXPECT_NE(index.find(name), std::string::npos) << name;
}

// Each combination compares with a reference of its own, and --update-snapshots writes every one.
TEST_F(TestMatrixTest, EachCombinationHasItsOwnReferencePicture) {
  fs::path scenarios = folder.path() / "scenarios";
  writeText(scenarios / "row.scenario", "present\nwait idle\nexpect snapshot pictures/row.png\n");
  options.devices = {"iphone4", "ipad"};
  SimRun missing = test(scenarios);
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.out.find("FAIL row [iphone4]: "), std::string::npos) << missing.out;
  EXPECT_NE(missing.out.find("row@iphone4.png"), std::string::npos) << missing.out;
  EXPECT_NE(missing.out.find("FAIL row [ipad]: "), std::string::npos) << missing.out;

  options.session.updateSnapshots = true;
  SimRun update = test(scenarios);
  EXPECT_EQ(update.status, 0) << update.out << update.err;
  const fs::path small = scenarios / "pictures/row@iphone4.png";
  const fs::path large = scenarios / "pictures/row@ipad.png";
  // Asserted rather than expected, as the reads and renames below need both files.
  ASSERT_TRUE(fs::is_regular_file(small));
  ASSERT_TRUE(fs::is_regular_file(large));
  EXPECT_FALSE(fs::exists(scenarios / "pictures/row.png"));
  // Were the two pictures the same, swapping them below would prove nothing.
  EXPECT_NE(readText(small), readText(large));

  options.session.updateSnapshots = false;
  SimRun compared = test(scenarios);
  EXPECT_EQ(compared.status, 0) << compared.out;
  // One device's reference is not the other's: swapped, both fail.
  fs::rename(small, scenarios / "pictures/swap.png");
  // The small picture has already moved aside to swap.png, so this rename overwrites nothing; the
  // third name is what makes the swap possible.
  fs::rename(large, small);
  fs::rename(scenarios / "pictures/swap.png", large);
  SimRun swapped = test(scenarios);
  EXPECT_EQ(swapped.status, 1);
  // One failure is enough for status 1, so the absence of any ok line is what shows that both
  // devices failed.
  EXPECT_EQ(withoutTimes(swapped.out).find("ok "), std::string::npos) << swapped.out;
}

// --grep sees the combination in the name, and the shards split the combinations.
TEST_F(TestMatrixTest, GrepAndShardsSeeTheCombinations) {
  fs::path scenarios = writeScenarios();
  // Three devices held two ways give six plays of row, and tablet adds two on ipad: eight in all.
  options.devices = {"iphone4", "iphone5", "ipad"};
  options.orientations = {"portrait", "landscape"};
  options.grep = {"ipad landscape"};
  EXPECT_EQ(withoutTimes(test(scenarios).out),
            "tablet: plays on ipad only (its device line)\n"
            "ok row [ipad landscape] (T s)\nok tablet [ipad landscape] (T s)\n2 passed, 0 failed\n");
  // Left in place, the pattern would leave the shards only two plays to split.
  options.grep.clear();

  // Multisets, so that a combination played by two shards shows up as a duplicate instead of
  // vanishing.
  std::multiset<std::string> together;
  std::multiset<std::size_t> sizes;
  for (int index = 1; index <= 3; ++index) {
    options.shard = sim::Shard(index, 3);
    SimRun part = test(scenarios);
    EXPECT_EQ(part.status, 0) << part.out;
    // Matches the raw output, times included. The dot does not cross a line end, so each match
    // captures one name, brackets and all.
    std::regex line(R"(ok (.*) \(\d+\.\d\d s\))");
    std::size_t lines = 0;
    for (std::sregex_iterator it(part.out.begin(), part.out.end(), line), end; it != end; ++it, ++lines)
      together.insert((*it)[1]);
    sizes.insert(lines);
  }
  // Eight plays over three shards are 3, 3 and 2; which shard gets the two is left open.
  EXPECT_EQ(sizes, (std::multiset<std::size_t>{2, 3, 3}));
  EXPECT_EQ(together, (std::multiset<std::string>{"row [iphone4 portrait]", "row [iphone4 landscape]",
                                                  "row [iphone5 portrait]", "row [iphone5 landscape]",
                                                  "row [ipad portrait]", "row [ipad landscape]",
                                                  "tablet [ipad portrait]", "tablet [ipad landscape]"}));
}

TEST_F(TestMatrixTest, ACombinationNamedTwiceOrNoneLeftIsSaid) {
  fs::path scenarios = writeScenarios();
  // Refused with status 2 and an empty output: nothing plays under a name that two plays would
  // share.
  options.devices = {"ipad", "ipad"};
  SimRun twice = test(scenarios);
  EXPECT_EQ(twice.status, 2);
  EXPECT_EQ(twice.err, "tapdeck-sim: --devices names ipad twice\n");
  EXPECT_EQ(twice.out, "");

  // A scenario whose device is not in the lists plays nowhere, and says so.
  options.devices = {"iphone4"};
  SimRun elsewhere = test(scenarios / "tablet.scenario");
  // Playing nothing is no failure here: the note explains it and the status stays 0.
  EXPECT_EQ(elsewhere.status, 0);
  EXPECT_EQ(elsewhere.out, "tablet: plays on none of the combinations given (its device line: ipad)\n0 passed, 0 failed\n");
}

// Two scenarios that write one file clash in each combination, before anything plays.
TEST_F(TestMatrixTest, TwoScenariosWritingOneFileStillClash) {
  fs::path scenarios = folder.path() / "clash";
  writeText(scenarios / "a.scenario", "snapshot ../same.png\n");
  writeText(scenarios / "b.scenario", "snapshot ../same.png\n");
  options.devices = {"iphone4", "ipad"};
  SimRun clash = test(scenarios);
  EXPECT_EQ(clash.status, 2);
  // ipad would clash as well, but only the first combination's file is named.
  EXPECT_EQ(clash.err, "tapdeck-sim: " + (scenarios / "a.scenario").string() + ":1 and " +
                           (scenarios / "b.scenario").string() + ":1 both write " +
                           (folder.path() / "out/same@iphone4.png").string() +
                           " (scenarios played at once would spoil each other's file)\n");
  EXPECT_EQ(clash.out, "");
}
