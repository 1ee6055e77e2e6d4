/*
 * Checks how DeviceMatrix turns scenarios and lists of devices and orientations into named runs.
 * The lists are parsed and checked for repeats, then expand() crosses them with what each
 * scenario's own lines allow, giving runs and notes. For a run of a combination, withSuffix() and
 * renamed() put its suffix into file names, which keeps the output of one combination apart from
 * that of another. Scenario text goes through the real ScenarioParser, so these tests also depend
 * on its syntax.
 */
#include "tools/sim/runner/DeviceMatrix.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/sim/scenario/ScenarioParser.h"

using sim::DeviceMatrix;

namespace {

std::vector<std::string> runNames(const DeviceMatrix::Expansion& expansion) {
  std::vector<std::string> names;
  for (const auto& run : expansion.runs) names.push_back(run.name);
  return names;
}

std::vector<std::string> noteTexts(const DeviceMatrix::Expansion& expansion) {
  std::vector<std::string> texts;
  for (const auto& note : expansion.notes) texts.push_back(note.text);
  return texts;
}

// GoogleTest's ASSERT macros need a function returning void, so a parse error is recorded with
// EXPECT and the test goes on with whatever commands were parsed.
DeviceMatrix::OwnLines linesOf(const std::string& text) {
  sim::ScenarioParser::Result parsed = sim::ScenarioParser::parse(text);
  EXPECT_FALSE(parsed.error) << text;
  return DeviceMatrix::OwnLines::of(parsed.commands);
}

}  // namespace

// Each scenario once per combination, in the order the lists give them; a scenario's own device or
// orientation line keeps the combinations it allows, and says so once.
TEST(DeviceMatrix, ExpandsEachScenarioIntoItsCombinations) {
  struct Case {
    const char* what;
    std::vector<std::string> devices;
    std::vector<std::string> orientations;
    std::string text;  // the scenario's lines
    std::vector<std::string> names;
    std::vector<std::string> notes;
  };
  // The device varies slowest: two devices and two orientations give both iphone4 runs before the
  // ipad ones. The two kinds of line differ in which one counts: the last device line wins, but
  // the first orientation line does. A line restricts only a dimension that has a list, so "device
  // ipad" without a device list neither changes the run name nor leaves a note. When nothing is
  // left, there are no runs and the note tells which lines ruled them out.
  const Case cases[] = {
      {"no matrix: the scenario under its own name", {}, {}, "device ipad\npresent\n", {"call"}, {}},
      {"both lists",
       {"iphone4", "ipad"},
       {"portrait", "landscape"},
       "present\n",
       {"call [iphone4 portrait]", "call [iphone4 landscape]", "call [ipad portrait]", "call [ipad landscape]"},
       {}},
      {"devices alone", {"ipad", "iphone4"}, {}, "present\n", {"call [ipad]", "call [iphone4]"}, {}},
      {"orientations alone", {}, {"landscape"}, "present\n", {"call [landscape]"}, {}},
      {"a device line",
       {"iphone4", "iphone5", "ipad"},
       {"portrait", "landscape"},
       "device ipad\npresent\n",
       {"call [ipad portrait]", "call [ipad landscape]"},
       {"call: plays on ipad only (its device line)"}},
      {"the last device line is the one in force", {"iphone4", "ipad"}, {}, "device iphone4\ndevice ipad\npresent\n",
       {"call [ipad]"}, {"call: plays on ipad only (its device line)"}},
      {"an orientation line: 4 is landscape",
       {"iphone5"},
       {"portrait", "landscape"},
       "orientation 4\npresent\n",
       {"call [iphone5 landscape]"},
       {"call: plays in landscape only (its orientation line)"}},
      {"the first orientation line holds the device", {}, {"portrait", "landscape"},
       "orientation portrait\npresent\norientation landscape\n", {"call [portrait]"},
       {"call: plays in portrait only (its orientation line)"}},
      {"both lines",
       {"iphone4", "ipad"},
       {"portrait", "landscape"},
       "device ipad\norientation landscape\npresent\n",
       {"call [ipad landscape]"},
       {"call: plays on ipad in landscape only (its device and orientation lines)"}},
      {"a line that leaves out nothing says nothing", {"ipad"}, {"portrait"}, "device ipad\norientation 2\n",
       {"call [ipad portrait]"}, {}},
      {"a line on a dimension the matrix does not span", {}, {"portrait", "landscape"}, "device ipad\npresent\n",
       {"call [portrait]", "call [landscape]"}, {}},
      {"a device line outside the lists",
       {"iphone4", "iphone5"},
       {"portrait", "landscape"},
       "device ipad\norientation landscape\n",
       {},
       {"call: plays on none of the combinations given (its device line: ipad)"}},
      {"both lines outside the lists", {"iphone4"}, {"portrait"}, "device ipad\norientation landscape\n", {},
       {"call: plays on none of the combinations given (its device line: ipad, its orientation line: landscape)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DeviceMatrix matrix(c.devices, c.orientations);
    // Names and own lines are matched by position, so both lists need the same length; here each
    // holds the one scenario.
    DeviceMatrix::Expansion expansion = matrix.expand({"call"}, {linesOf(c.text)});
    EXPECT_EQ(runNames(expansion), c.names);
    EXPECT_EQ(noteTexts(expansion), c.notes);
  }
}

TEST(DeviceMatrix, RunsKeepTheScenarioOrderAndTheirCombination) {
  DeviceMatrix matrix({"iphone4", "ipad"}, {"landscape"});
  DeviceMatrix::Expansion expansion =
      matrix.expand({"a", "steps/b"}, {linesOf("present\n"), linesOf("device ipad\npresent\n")});
  EXPECT_EQ(runNames(expansion),
            (std::vector<std::string>{"a [iphone4 landscape]", "a [ipad landscape]", "steps/b [ipad landscape]"}));
  // The checks below index into the runs, so a wrong count has to end the test here.
  ASSERT_EQ(expansion.runs.size(), 3u);
  // This is the index into the names given to expand(), not into the runs: the third run belongs
  // to the second scenario.
  EXPECT_EQ(expansion.runs[2].scenario, 1u);
  // The suffix joins the parts with a hyphen, where the run name has a space, because it ends up
  // in file names.
  EXPECT_EQ(expansion.runs[2].combination.suffix(), "ipad-landscape");
  // Landscape is set as 3, though a scenario line saying 4 counts as landscape too.
  EXPECT_EQ(expansion.runs[2].combination.orientationNumber(), 3);
  ASSERT_EQ(expansion.notes.size(), 1u);
  EXPECT_EQ(expansion.notes[0].scenario, 1u);
}

TEST(DeviceMatrix, ListsThatNameAValueTwiceAreRefused) {
  // The message names the option as typed on the command line, so each list has to be reported
  // under its own flag.
  EXPECT_EQ(DeviceMatrix({"ipad", "iphone4", "ipad"}, {}).check(), "--devices names ipad twice");
  EXPECT_EQ(DeviceMatrix({}, {"portrait", "portrait"}).check(), "--orientations names portrait twice");
  EXPECT_EQ(DeviceMatrix({"ipad"}, {"portrait", "landscape"}).check(), std::nullopt);
}

TEST(DeviceMatrix, AListNamesEachValueAndNoneEmpty) {
  const std::vector<std::string> allowed{"portrait", "landscape"};
  struct Case {
    const char* text;
    std::vector<std::string> names;
    std::string error;
  };
  // An empty name quotes the whole text, since there is no name to show, while an unknown one
  // quotes just that name. Spaces are not trimmed and case counts, so "portrait, landscape" fails
  // on ' landscape' with its leading space.
  const Case cases[] = {
      {"portrait", {"portrait"}, ""},
      {"landscape,portrait", {"landscape", "portrait"}, ""},
      {"", {}, "'' has an empty name (names: portrait, landscape, separated by commas)"},
      {"portrait,,landscape", {}, "'portrait,,landscape' has an empty name (names: portrait, landscape, separated by commas)"},
      {",portrait", {}, "',portrait' has an empty name (names: portrait, landscape, separated by commas)"},
      {"portrait,", {}, "'portrait,' has an empty name (names: portrait, landscape, separated by commas)"},
      {"portrait, landscape", {}, "' landscape' is not one of portrait, landscape"},
      {"Portrait", {}, "'Portrait' is not one of portrait, landscape"},
  };
  for (const Case& c : cases) {
    std::string error;
    auto names = DeviceMatrix::parseList(c.text, allowed, error);
    // A refused list has no value, which compares equal to an empty one here; the error text below
    // is what tells the two apart.
    EXPECT_EQ(names.value_or(std::vector<std::string>{}), c.names) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

TEST(DeviceMatrix, TheCombinationGoesBeforeTheExtensionOfTheLastPart) {
  // Only the last dot of the last path part starts the extension: in shots.v2/row.v2.png the
  // suffix goes before .png and the folder is untouched. Without an extension it goes at the end,
  // and an empty name stays empty, because a line without a file prints in place.
  const std::pair<std::string, std::string> cases[] = {
      {"row.png", "row@ipad-landscape.png"},
      {"pictures/row.png", "pictures/row@ipad-landscape.png"},
      {"shots.v2/row.v2.png", "shots.v2/row.v2@ipad-landscape.png"},
      {"state", "state@ipad-landscape"},
      {"/tmp/out/state.json", "/tmp/out/state@ipad-landscape.json"},
      {"", ""},
  };
  for (const auto& [file, expected] : cases) EXPECT_EQ(DeviceMatrix::withSuffix(file, "ipad-landscape"), expected);
  // With no suffix the name is unchanged, without a stray @.
  EXPECT_EQ(DeviceMatrix::withSuffix("row.png", ""), "row.png");
}

// Every file a line writes or compares with carries the combination; the files it reads from
// elsewhere (a vCard file) and the lines that print in place keep theirs.
TEST(DeviceMatrix, RenamesEveryPictureAndFileTheLinesName) {
  sim::ScenarioParser::Result parsed = sim::ScenarioParser::parse(
      "contacts people.vcf\npresent\nsnapshot row.png\nstate after.json\nstate\ntree views.txt\n"
      "expect snapshot pictures/row.png 2\n");
  ASSERT_FALSE(parsed.error);
  // The result keeps one command per input line and in the same order, which the indices below
  // rely on.
  std::vector<sim::Command> renamed = DeviceMatrix::renamed(parsed.commands, "iphone4");
  ASSERT_EQ(renamed.size(), 7u);
  EXPECT_EQ(renamed[0].as<sim::cmd::Contacts>()->file, "people.vcf");
  EXPECT_EQ(renamed[2].as<sim::cmd::Snapshot>()->file, "row@iphone4.png");
  EXPECT_EQ(renamed[3].as<sim::cmd::State>()->file, "after@iphone4.json");
  EXPECT_EQ(renamed[4].as<sim::cmd::State>()->file, "");
  EXPECT_EQ(renamed[5].as<sim::cmd::Tree>()->file, "views@iphone4.txt");
  EXPECT_EQ(renamed[6].as<sim::cmd::ExpectSnapshot>()->file, "pictures/row@iphone4.png");
  // Renaming replaces the file alone: the allowed difference and the line number must come
  // through, or the comparison would change its tolerance and errors would point at the wrong
  // line.
  EXPECT_EQ(renamed[6].as<sim::cmd::ExpectSnapshot>()->maxDiffPercent, 2);
  EXPECT_EQ(renamed[6].line, 7);
}
