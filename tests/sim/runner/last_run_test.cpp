/*
 * Tests the bookkeeping behind --last-failed without playing scenarios. LastRun turns the earlier
 * failures and a run's plays into a new list of failures, files it under a key made from the
 * paths, and writes and parses the records. LastFailedChoice matches recorded failures against the
 * plays now asked for, and gives the positions to play and the lines to print. A failure is told
 * apart by its scenario and its combination of device and orientation; the shard noted with it
 * matters when choosing.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tools/sim/runner/LastFailedChoice.h"
#include "tools/sim/runner/LastRun.h"

using sim::LastFailedChoice;
using sim::LastRun;
using Names = std::vector<std::string>;
using Combination = sim::DeviceMatrix::Combination;
using Failures = std::vector<LastRun::Failure>;

namespace {

const Combination kPlain{};
const Combination kIpadLandscape{"ipad", "landscape"};
// With no orientation set, this is a different play from kIpadLandscape when a record is updated,
// yet the two match when plays are chosen.
const Combination kIpad{"ipad", std::nullopt};
const Combination kIphonePortrait{"iphone4", "portrait"};

// Without a shard, the failure comes from a run that was not split.
LastRun::Failure failure(const std::string& scenario, Combination combination = {},
                         std::optional<std::string> shard = std::nullopt) {
  return {scenario, std::move(combination), std::move(shard)};
}

// Puts the shard in the text, as in "a (2/2)", so that comparing names also catches a failure
// credited to the wrong shard.
Names namesOf(const Failures& failures) {
  Names names;
  for (const LastRun::Failure& f : failures)
    names.push_back(f.name() + (f.shard ? " (" + *f.shard + ")" : ""));
  return names;
}

}  // namespace

// A run updates what failed play by play: what it played takes its new outcome (and the shard that
// played it), the rest keep theirs, and scenarios gone from the paths are forgotten.
TEST(LastRun, FailedAfterARunTakesTheOutcomesOfWhatItPlayed) {
  const Names suite = {"a", "b", "c", "d"};
  // scenarios is what the paths hold now, which can be more than was played: it decides which old
  // failures are dropped, while played decides which are updated. The bool of a play is true when
  // it passed.
  struct Case {
    const char* what;
    Failures before;
    std::vector<LastRun::Played> played;
    std::optional<std::string> shard;
    Names scenarios;
    Names failed;
  };
  const Case cases[] = {
      {"a first run",
       {},
       {{"a", kPlain, true}, {"b", kPlain, false}, {"c", kPlain, false}, {"d", kPlain, true}},
       std::nullopt,
       suite,
       {"b", "c"}},
      {"a fixed one passes again",
       {failure("b"), failure("c")},
       {{"b", kPlain, true}, {"c", kPlain, false}},
       std::nullopt,
       suite,
       {"c"}},
      {"a run of one (--grep) keeps the others' failures",
       {failure("b"), failure("c")},
       {{"a", kPlain, false}},
       std::nullopt,
       suite,
       {"a", "b", "c"}},
      {"a run that played nothing changes nothing", {failure("b")}, {}, std::nullopt, suite, {"b"}},
      {"a scenario removed from the paths is forgotten",
       {failure("b"), failure("c")},
       {{"a", kPlain, true}},
       std::nullopt,
       {"a", "c", "d"},
       {"c"}},
      {"a shard's failures say which shard",
       {failure("a", kPlain, "2/2")},
       {{"b", kPlain, false}},
       "1/2",
       suite,
       {"a (2/2)", "b (1/2)"}},
      {"a failure played again takes the new shard",
       {failure("a", kPlain, "2/2")},
       {{"a", kPlain, false}},
       std::nullopt,
       suite,
       {"a"}},
      {"each combination is a play of its own",
       {failure("a", kIpadLandscape), failure("a", kIphonePortrait)},
       {{"a", kIpadLandscape, true}, {"a", kIpad, false}},
       std::nullopt,
       suite,
       {"a [ipad]", "a [iphone4 portrait]"}},
      {"a play without the matrix leaves the matrix's failures",
       {failure("a", kIpadLandscape)},
       {{"a", kPlain, true}},
       std::nullopt,
       suite,
       {"a [ipad landscape]"}},
  };
  for (const Case& c : cases) {
    // The order is checked too: with b and c kept and a newly failed the list is a, b, c, so new
    // failures are not just added at the end.
    EXPECT_EQ(namesOf(LastRun::failedAfter(c.before, c.played, c.shard, c.scenarios)), c.failed) << c.what;
  }
}

// Each set of paths keeps a record of its own: a run of other paths adds one and leaves the rest; the
// failures read back are those written.
TEST(LastRun, RecordsAreKeptByThePathsGivenAndSurviveTheFile) {
  const Names suite = LastRun::keyOf({"tests/scenarios"});
  const Names one = LastRun::keyOf({"tests/scenarios/landscape.scenario"});
  const Failures failed = {failure("b"), failure("c", kIpadLandscape, "1/4"), failure("c", kIpad)};
  // The third call uses the first one's key, so it replaces {b} with the three failures and two
  // records remain, not three.
  std::vector<LastRun::Record> records = LastRun::withRecord({}, suite, {failure("b")});
  records = LastRun::withRecord(records, one, {});
  records = LastRun::withRecord(records, suite, failed);
  LastRun::Contents read = LastRun::parse(LastRun::write(records));
  EXPECT_EQ(read.damage, std::nullopt);
  ASSERT_EQ(read.records.size(), 2u);
  ASSERT_NE(LastRun::find(read.records, suite), nullptr);
  EXPECT_EQ(LastRun::find(read.records, suite)->failed, failed);
  ASSERT_NE(LastRun::find(read.records, one), nullptr);
  // A run without failures keeps an empty record, which differs from nullptr, the answer for paths
  // that have no record.
  EXPECT_TRUE(LastRun::find(read.records, one)->failed.empty());
  EXPECT_EQ(LastRun::find(read.records, LastRun::keyOf({"tests"})), nullptr);
}

// Two spellings or orders of the same paths are one key; other paths, or more of them, are another.
TEST(LastRun, KeysAreTheSetOfThePathsMadeAbsolute) {
  const std::string here = std::filesystem::current_path().string();
  // The three spellings resolve to one absolute path: the leading dot, the closing slash and the
  // s/.. step all drop out.
  EXPECT_EQ(LastRun::keyOf({"s", "./s/", "s/../s"}), Names{here + "/s"});
  EXPECT_EQ(LastRun::keyOf({"/a/b/", "c"}), LastRun::keyOf({"c", "/a/b"}));
  // The key is sorted and without repeats.
  EXPECT_EQ(LastRun::keyOf({"t", "s", "t"}), (Names{here + "/s", here + "/t"}));
  EXPECT_NE(LastRun::keyOf({"s", "t"}), LastRun::keyOf({"s"}));
}

// A text that is not a record of runs says why; the failures of an earlier runner's file (names alone)
// and paths written in another order are read.
TEST(LastRun, ATextThatIsNotARecordSaysWhy) {
  // Bytes are counted from 1: the second text is 10 bytes long and ends too early, which is
  // noticed at byte 11. 1e999 is well-formed JSON but too large for a double. Other texts parse
  // but have the wrong shape; a device that is not a string spoils the failure even though its
  // scenario is named.
  const std::pair<const char*, const char*> damaged[] = {
      {"", "not JSON, from byte 1"},
      {"{\"runs\": [", "not JSON, from byte 11"},
      {"my notes", "not JSON, from byte 1"},
      {"[]", "no list of runs"},
      {"{\"runs\": 1e999}", "a number out of range"},
      {"{\"runs\": 3}", "no list of runs"},
      {"{\"runs\": [{\"paths\": [\"/s\"]}]}", "a run without its list of failures"},
      {"{\"runs\": [{\"failed\": []}]}", "a run without its list of paths"},
      {"{\"runs\": [{\"paths\": [\"/s\"], \"failed\": [1]}]}", "a failure that names no scenario"},
      {"{\"runs\": [{\"paths\": [\"/s\"], \"failed\": [{\"scenario\": \"a\", \"device\": 2}]}]}",
       "a failure that names no scenario"},
  };
  for (const auto& [text, reason] : damaged) {
    LastRun::Contents contents = LastRun::parse(text);
    EXPECT_TRUE(contents.records.empty()) << text;
    EXPECT_EQ(contents.damage, reason) << text;
  }
  LastRun::Contents earlier =
      LastRun::parse("{\"runs\": [{\"paths\": [\"/t\", \"/s\"], \"failed\": [\"a\"]}]}");
  EXPECT_EQ(earlier.damage, std::nullopt);
  // The text has /t before /s while a key is sorted, so parsing has to order the paths for find to
  // match.
  ASSERT_NE(LastRun::find(earlier.records, {"/s", "/t"}), nullptr);
  // A bare name reads as a failure with no combination and no shard.
  EXPECT_EQ(LastRun::find(earlier.records, {"/s", "/t"})->failed, Failures{failure("a")});
}

// What --last-failed plays of what is asked, and what it says of each failure that does not play.
TEST(LastFailedChoice, PlaysWhatFailedOfWhatIsAskedAndSaysWhyTheRestDoesNot) {
  using Asked = LastFailedChoice::Asked;
  // positions are indexes into asked. The two flags an Asked can end with say whether --grep picks
  // it and whether it lies in the current shard's part of the list.
  struct Case {
    const char* what;
    Failures failed;
    std::vector<Asked> asked;
    std::optional<sim::Shard> shard;
    std::vector<std::size_t> positions;
    Names reasons;  // the lines after the first
  };
  // A device or orientation left unset on either side matches whatever the other names: a failure
  // of [ipad landscape] plays as [ipad] at 0 and as [ipad landscape] at 3, but not as [ipad
  // portrait]. The recorded shard decides if the split has the same count, so 2/3 replays its own
  // failure from outside its part and skips one of 1/3. A failure of 1/2 asked for in 1/3 falls
  // back on the part flag.
  const Case cases[] = {
      {"by name", {failure("b")}, {{"a", kPlain}, {"b", kPlain}}, std::nullopt, {1}, {}},
      {"a matrix failure without the matrix",
       {failure("a", kIpadLandscape)},
       {{"a", kPlain}},
       std::nullopt,
       {0},
       {}},
      {"on its device, held either way",
       {failure("a", kIpadLandscape)},
       {{"a", kIpad}, {"a", kIphonePortrait}, {"a", {"ipad", "portrait"}}, {"a", kIpadLandscape}},
       std::nullopt,
       {0, 3},
       {}},
      {"a failure without the matrix plays in every combination",
       {failure("a")},
       {{"a", kIpad}, {"a", kIphonePortrait}},
       std::nullopt,
       {0, 1},
       {}},
      {"not among the combinations",
       {failure("a", kIpadLandscape)},
       {{"a", kIphonePortrait}},
       std::nullopt,
       {},
       {"  a [ipad landscape]: not among the devices and orientations asked",
        "--last-failed: nothing to play"}},
      {"gone",
       {failure("gone"), failure("a")},
       {{"a", kPlain}},
       std::nullopt,
       {0},
       {"  gone: not found now (renamed or deleted)"}},
      {"left out by --grep",
       {failure("a")},
       {{"a", kPlain, false}},
       std::nullopt,
       {},
       {"  a: left out by --grep 'x'", "--last-failed: nothing to play"}},
      {"a shard plays what it played, wherever the split puts it now",
       {failure("a", kPlain, "2/3")},
       {{"a", kPlain, true, false}},
       sim::Shard(2, 3),
       {0},
       {}},
      {"and not what another shard played",
       {failure("a", kPlain, "1/3")},
       {{"a", kPlain, true, true}},
       sim::Shard(2, 3),
       {},
       {"  a: played by shard 1/3", "--last-failed: nothing to play"}},
      {"a failure of a run not split plays in the shard whose part holds it",
       {failure("a"), failure("b", kPlain, "1/2")},
       {{"a", kPlain, true, true}, {"b", kPlain, true, false}},
       sim::Shard(1, 3),
       {0},
       {"  b: in another shard's part of the list"}},
      {"without a shard, what any shard played",
       {failure("a", kPlain, "1/3")},
       {{"a", kPlain}},
       std::nullopt,
       {0},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The picking is already done in the asked flags; the --grep text is there for the message.
    LastFailedChoice::Choice choice = LastFailedChoice::choose(c.failed, c.asked, c.shard, "--grep 'x'");
    EXPECT_EQ(choice.positions, c.positions);
    // Guards the next line: begin() + 1 on an empty list would be past its end.
    ASSERT_FALSE(choice.lines.empty());
    EXPECT_EQ(Names(choice.lines.begin() + 1, choice.lines.end()), c.reasons);
  }
  // Twelve names, a to l, of which the line spells out ten and counts 2 more. Nothing is asked for
  // here, yet the first line still tells of all twelve.
  Failures many;
  for (char name = 'a'; name <= 'l'; ++name) many.push_back(failure(std::string(1, name)));
  EXPECT_EQ(
      LastFailedChoice::choose(many, {}, std::nullopt, "").lines.front(),
      "--last-failed: 12 failed when these paths were last tested: a, b, c, d, e, f, g, h, i, j and 2 more");
}
