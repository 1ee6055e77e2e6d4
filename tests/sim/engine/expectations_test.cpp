// Scenarios that check themselves, played by `run` on the sample device: each expectation passing and
// failing with its message, taps by name and action, the notes of taps that miss, idle waits, the
// event printers and reference pictures.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <sys/stat.h>

#include "sim/helpers/sim_files.h"
#include "sim/helpers/sim_run.h"
#include "tools/sim/commands/RunCommand.h"

using nlohmann::json;

namespace {

using Played = SimRun;

// Each test writes a scenario, plays it through the `run` command and checks the exit status and
// the text on both output streams. The fixture's state outlives a single play: an option changed
// in `runOptions` stays changed for the later plays of the same test, and so do the files in
// `folder`. The picture test depends on this, as one play writes the reference that the next ones
// compare with.
class ExpectationsTest : public ::testing::Test {
 protected:
  // Writes the scenario as play.scenario in a temporary folder and plays it from there.
  Played play(const std::string& scenario) {
    // Overwrites the scenario of the previous play, so messages from all plays of a test carry the
    // same path and count lines from 1 again.
    writeText(folder.path() / "play.scenario", scenario);
    // Works on a copy, so the scenario path set here does not stay behind in the fixture's
    // options.
    sim::RunCommand::Options options = runOptions;
    options.scenario = (folder.path() / "play.scenario").string();
    return runCommand(options);
  }
  // The prefix of a message about a line: path, line number, and a colon after each. The tables
  // below hold the line number in their own text, so they call `at(0)` and cut the last three
  // characters, "0: ", to keep just the path and its colon.
  std::string at(int line) const { return (folder.path() / "play.scenario").string() + ":" + std::to_string(line) + ": "; }

  void SetUp() override {
    runOptions.session.files.root = TAPDECK_SAMPLE_DEVICE;
    runOptions.session.files.builtInLayer = TAPDECK_DEVICE_LAYER;
    // Pictures from failed checks land below this folder, apart from the references, which are
    // found beside the scenario.
    runOptions.session.outDir = folder.path() / "out";
    // A fixed seed, so two plays of one scenario do not differ by their seed.
    runOptions.session.seed = 1;
  }

  // Made anew for each test, as gtest builds a fresh fixture, so no test sees the scenario or
  // pictures of another.
  TempFolder folder;
  sim::RunCommand::Options runOptions;
};

// Marcus (tag 2) is called by FaceTime audio and has a mail address: his options are call, message, mail.
constexpr const char* kCallMarcus = "present\nwait idle\ntap contact \"Marcus\"\nwait idle\ntap option call\n";

}  // namespace

TEST_F(ExpectationsTest, EachExpectationPassesOrFailsWithBothSidesWrittenOut) {
  struct Case {
    const char* lines;  // after kCallMarcus, from line 6
    const char* failure;  // null: passes
  };
  // An open check wants exactly one URL since the previous check: with the call and the message
  // both opened, the expected sms URL is among them and the check still fails. Log text must match
  // whole: "Items removed" without its full stop does not match the line that ends with one.
  const Case cases[] = {
      {"expect open facetime-audio://(555)1234567\n", nullptr},
      {"expect open tel://(555)1234567\n",
       "6: expected open tel://(555)1234567, got open facetime-audio://(555)1234567"},
      {"expect no-open\n", "6: expected no URL opened, got open facetime-audio://(555)1234567"},
      // Each looks only at what happened since the previous one.
      {"expect open facetime-audio://(555)1234567\nexpect no-open\n", nullptr},
      {"expect open facetime-audio://(555)1234567\nexpect open facetime-audio://(555)1234567\n",
       "7: expected open facetime-audio://(555)1234567, got no URL opened"},
      {"tap option message\nexpect open sms://(555)1234567\n",
       "7: expected open sms://(555)1234567, got 2 URLs opened: facetime-audio://(555)1234567, sms://(555)1234567"},
      {"expect log \"[-] Tapdeck : TapdeckView added.\"\n", nullptr},
      {"expect log \"[-] Tapdeck : TapdeckView added.\"\nexpect log \"[-] Tapdeck : TapdeckView added.\"\n",
       "7: expected log \"[-] Tapdeck : TapdeckView added.\", got no log line"},
      {"dismiss\nexpect log \"[-] Tapdeck : Items removed\"\n",
       "7: expected log \"[-] Tapdeck : Items removed\", got logs \"[-] Tapdeck : TapdeckView added.\", "
       "\"[-] Tapdeck : Items removed.\""},
      {"expect sliders[-1].contact_parent == 2\nexpect sliders[-1].contact_option_buttons.length == 3\n"
       "expect sliders[0].subviews[2].center[0] ~= 32.51\nexpect time >= 1\nexpect container.frame[1] <= 100\n"
       "expect sliders[-1].subviews[2].subviews[1].text == \"Marcus\"\nexpect sliders[-1].scroll_enabled == false\n"
       "expect icon_scroll_view != null\n",
       nullptr},
      // What a screen reader finds: the two contacts before Marcus scrolled out, his element where it is
      // drawn; the focus while the cursor is on him and he shows.
      {"expect accessibility[2].label == \"Marcus Webb\"\nexpect accessibility[2].traits[0] == \"button\"\n"
       "expect accessibility[2].frame[0] == 2\nexpect accessibility[2].visible == true\n"
       "expect accessibility[0].visible == false\nexpect focus == null\nfocus first\nexpect focus == \"Marcus Webb\"\n"
       "dismiss\nwait idle\nexpect focus == null\n",
       nullptr},
      {"expect accessibility[2].label == \"Marcus Reed\"\n",
       "6: expected accessibility[2].label == \"Marcus Reed\", got \"Marcus Webb\""},
      {"expect sliders[-1].contact_parent == 3\n", "6: expected sliders[-1].contact_parent == 3, got 2"},
      {"expect sliders[-1].subviews[2].subviews[1].text == \"Marcos\"\n",
       "6: expected sliders[-1].subviews[2].subviews[1].text == \"Marcos\", got \"Marcus\""},
      {"expect sliders[1].alpha == 1\n",
       "6: expected sliders[1].alpha == 1, got nothing: sliders[1] is missing: sliders has 1 item"},
      {"expect sliders[0].subviews[2].frame.x == 0\n",
       "6: expected sliders[0].subviews[2].frame.x == 0, got nothing: sliders[0].subviews[2].frame.x is missing: "
       "sliders[0].subviews[2].frame is array, not an object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    Played played = play(std::string(kCallMarcus) + c.lines);
    if (!c.failure) {
      EXPECT_EQ(played.status, 0) << played.err;
      // A passing scenario must also leave the error stream empty, not just exit with 0.
      EXPECT_EQ(played.err, "");
      continue;
    }
    EXPECT_EQ(played.status, 1);
    // Compares the whole error text, so a second message after the first failure would also break
    // the test. For a failure "6: expected ..." the left part is the path and a colon, which gives
    // "play.scenario:6: expected ..." at the end of the folder's path.
    EXPECT_EQ(played.err, at(0).substr(0, at(0).size() - 3) + c.failure + "\n");
  }
}

TEST_F(ExpectationsTest, AFailureStopsTheScenarioUnlessKeepGoing) {
  const std::string scenario = std::string(kCallMarcus) +
                               "expect no-open\n"
                               "expect sliders.length == 2\n"
                               "tap contact 99\n"
                               "dismiss\n";
  Played stopped = play(scenario);
  EXPECT_EQ(stopped.status, 1);
  EXPECT_EQ(stopped.err, at(6) + "expected no URL opened, got open facetime-audio://(555)1234567\n");
  EXPECT_EQ(stopped.out.find("Items removed"), std::string::npos);

  // Stays on for both remaining plays of this test.
  runOptions.session.keepGoing = true;
  Played going = play(scenario);
  // Both failures, then the scenario error that ends it: exit 2, nothing after that line.
  EXPECT_EQ(going.status, 2);
  EXPECT_EQ(going.err, at(6) + "expected no URL opened, got open facetime-audio://(555)1234567\n" + at(7) +
                           "expected sliders.length == 2, got 1\n" + at(8) + "no contact with tag 99 in the slider\n");
  EXPECT_EQ(going.out.find("Items removed"), std::string::npos);
  Played failing = play(std::string(kCallMarcus) + "expect no-open\ndismiss\nexpect log \"nothing\"\n");
  EXPECT_EQ(failing.status, 1);
  EXPECT_NE(failing.out.find("log: [-] Tapdeck : Items removed."), std::string::npos) << failing.out;
  EXPECT_NE(failing.err.find(at(8) + "expected log \"nothing\""), std::string::npos) << failing.err;
}

// Here each case is a complete scenario, so line numbers count from `present`.
TEST_F(ExpectationsTest, TapsByNameAndActionAndTheirErrors) {
  struct Case {
    const char* scenario;
    const char* error;  // null: plays
  };
  // Contacts lie 65 points apart on a screen 320 points wide: tag 2 is centred at 162, tag 5 at
  // 357, which is already past the edge, and tag 11 at 747. Scrolling by 440 brings the last to
  // 307, where a tap reaches it. A name shared by two contacts is refused even though one of them
  // is off-screen, so being visible does not settle which is meant.
  const Case cases[] = {
      {"present\nwait idle\ntap contact \"Zoë\"\nwait idle\ntap option message\nexpect open sms://+46701234567\n",
       nullptr},
      {"present\nwait idle\ntap contact \"Priya\"\nwait idle\ntap option mail\nexpect open mailto://priya@example.net\n",
       nullptr},
      {"present\nwait idle\ntap contact \"Bob\"\n",
       "3: no contact named \"Bob\" (contacts shown: \"Élodie\", \"Zoë\", \"Marcus\", \"Priya\", \"Jürgen\", "
       "\"Élodie\" (off-screen), (no name) tag 6 (off-screen), \"Ana Lucía\" (off-screen), \"Tomás\" (off-screen), "
       "\"Chloé\" (off-screen), (no name) tag 10 (off-screen), \"Sam\" (off-screen))"},
      {"present\nwait idle\ntap contact \"Élodie\"\n", "3: 2 contacts named \"Élodie\" (tags 0, 5): tap one by its tag"},
      {"present\nwait idle\ntap contact \"Sam\"\n",
       "3: contact \"Sam\" (tag 11) is off-screen: its centre is at 747 42.5 (scroll first)"},
      {"present\nwait idle\ntap contact 5\n",
       "3: contact \"Élodie\" (tag 5) is off-screen: its centre is at 357 42.5 (scroll first)"},
      {"present\nwait idle\ntap contact 10\n", "3: contact tag 10 is off-screen: its centre is at 682 42.5 (scroll first)"},
      {"present\nwait idle\nscroll 440\ntap contact \"Sam\"\nexpect sliders[-1].contact_parent == 11\n", nullptr},
      // Marcus's neighbours are moved out of sight while his options are open.
      {"present\nwait idle\ntap contact 2\nwait idle\ntap contact 1\n",
       "5: contact \"Zoë\" (tag 1) is off-screen: its centre is at -33 42.5 (scroll first)"},
      {"present\nwait idle\ntap contact \"Jürgen\"\nwait idle\ntap option mail\n",
       "5: no mail option shown (shown: call, message)"},
      {"present\nwait idle\ntap option call\n", "3: no call option shown (no options shown)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scenario);
    Played played = play(c.scenario);
    if (!c.error) {
      EXPECT_EQ(played.status, 0) << played.err;
      continue;
    }
    // Status 2 marks a scenario that cannot go on, as opposed to 1 for an expectation that failed.
    EXPECT_EQ(played.status, 2);
    // `rfind` with position 0 looks at the start of the text alone, so this is a prefix test: the
    // table gives the beginning of the message, and more text may follow it.
    EXPECT_EQ(played.err.rfind(at(0).substr(0, at(0).size() - 3) + c.error, 0), 0u) << played.err;
  }
}

// The first tap on the option comes at 0.4 s and the second at 0.9 s, both before the option comes
// to rest at 1.00. The third follows `wait idle` and reaches the button. A miss is noted in the
// output and does not end the scenario, so the status is still 0.
TEST_F(ExpectationsTest, ATapOnAMovingViewSaysWhyItMissed) {
  // The options spring out for 0.6 s after the tap at 0.4 s; until then a touch on one reaches the row.
  Played played = play("present\nwait idle\ntap contact 2\ntap option 1\nwait 0.5\ntap option 1\nwait idle\n"
                       "tap option 1\nexpect open facetime-audio://(555)1234567\n");
  EXPECT_EQ(played.status, 0) << played.err;
  EXPECT_NE(played.out.find("tap: 162 42.5 -> ContactButton tag 2\n"
                            "tap: 108 43 -> TapdeckView tag 0 (UIButton tag 0 is moving until t=1.00)\n"
                            "tap: 108 43 -> TapdeckView tag 0 (UIButton tag 0 is moving until t=1.00)\n"
                            "tap: 108 43 -> UIButton tag 0\n"),
            std::string::npos)
      << played.out;
}

TEST_F(ExpectationsTest, WaitIdleEndsWhenTheLastAnimationOrTimerDoes) {
  // The row slides in for 0.4 s; a collapse leaves a timer that removes the options 0.15 s later.
  Played played = play("present\nwait idle\nexpect time == 0.4\ntap contact 2\nwait idle\nexpect time == 1\n"
                       "tap contact 2\nwait idle\nexpect time == 1.6\nexpect sliders[-1].animation_timer.valid == false\nexpect sliders[-1].contact_option_buttons.length == 0\n"
                       "wait idle\nexpect time == 1.6\n");
  EXPECT_EQ(played.status, 0) << played.err;
}

// Covers the text printer first, then the JSON printer, and last the events for speech, the view
// tree and the state.
TEST_F(ExpectationsTest, EveryOutputLineIsOneEvent) {
  Played text = play("present\nstate\ntap 10 10\n");
  ASSERT_EQ(text.status, 0) << text.err;
  std::istringstream lines(text.out);
  std::string line;
  std::vector<std::string> kinds;
  while (std::getline(lines, line)) kinds.push_back(line.substr(0, line.find(':')));
  // The kind is what stands before the first colon. Exactly three kinds from three events also
  // shows that the state, however large, is printed on one line.
  EXPECT_EQ(kinds, (std::vector<std::string>{"log", "state", "tap"}));
  // Cuts out the JSON between "state: ", which is 7 characters long, and the line break before the
  // tap.
  json state = json::parse(text.out.substr(text.out.find("state: ") + 7, text.out.find("\ntap:") - text.out.find("state: ") - 7));
  EXPECT_EQ(state["sliders"].size(), 1u);

  // Applies to the last play of this test too, which is why its output is also parsed line by
  // line.
  runOptions.json = true;
  Played events = play("present\nwait idle\ntap contact 2\ntap option 1\nwait idle\ntap option 1\n"
                       "expect open facetime-audio://(555)1234567\nexpect sliders.length == 2\nstate\n");
  EXPECT_EQ(events.status, 1);
  std::istringstream jsonLines(events.out);
  std::vector<json> parsed;
  while (std::getline(jsonLines, line)) parsed.push_back(json::parse(line));
  ASSERT_EQ(parsed.size(), 7u) << events.out;
  const std::vector<std::string> types = {"log", "tap", "tap", "tap", "open", "expect", "expect"};
  for (std::size_t i = 0; i < parsed.size(); ++i) {
    EXPECT_EQ(parsed[i]["type"], types[i]) << i;
    EXPECT_TRUE(parsed[i]["line"].is_number_integer()) << i;
    EXPECT_TRUE(parsed[i]["time"].is_number()) << i;
  }
  EXPECT_EQ(parsed[0]["text"], "[-] Tapdeck : TapdeckView added.");
  EXPECT_EQ(parsed[2]["line"], 4);
  EXPECT_EQ(parsed[2]["time"], 0.4);
  EXPECT_EQ(parsed[2]["hit"], "TapdeckView tag 0");
  EXPECT_EQ(parsed[2]["note"], "UIButton tag 0 is moving until t=1.00");
  // A tap that reached its view has no miss to explain. A key that is absent reads as null here as
  // well.
  EXPECT_EQ(parsed[3]["note"], nullptr);
  EXPECT_EQ(parsed[3]["x"], 108);
  EXPECT_EQ(parsed[4]["url"], "facetime-audio://(555)1234567");
  EXPECT_EQ(parsed[5]["passed"], true);
  EXPECT_EQ(parsed[6]["passed"], false);
  EXPECT_EQ(parsed[6]["message"], "expected sliders.length == 2, got 1");
  EXPECT_EQ(parsed[6]["line"], 8);

  // Four events come from five lines, because `wait idle` prints nothing itself: the log of the
  // row being added, the spoken element, the tree and the state.
  Played stateEvent = play("present\nwait idle\nfocus first\ntree\nstate\n");
  ASSERT_EQ(stateEvent.status, 0);
  std::istringstream stateLines(stateEvent.out);
  std::vector<json> screenReader;
  while (std::getline(stateLines, line)) screenReader.push_back(json::parse(line));
  ASSERT_EQ(screenReader.size(), 4u) << stateEvent.out;
  EXPECT_EQ(screenReader[1]["type"], "speak");
  EXPECT_EQ(screenReader[1]["text"], "Élodie Durand, button");
  EXPECT_EQ(screenReader[2]["type"], "tree");
  EXPECT_EQ(screenReader[2]["lines"][0], "UIWindow tag 0 frame 0 0 320 568 alpha 1");
  const json& last = screenReader[3];
  EXPECT_EQ(last["type"], "state");
  EXPECT_EQ(last["state"]["device"]["name"], "iphone5");
  EXPECT_EQ(last["state"]["focus"], "Élodie Durand");
  const json& first = last["state"]["accessibility"][0];
  // The frame is x, y, width, height, so the centre is 2 + 30 = 32 across and 12.5 + 30 = 42.5
  // down, the same height at which contacts are tapped in the tests above.
  EXPECT_EQ(first, (json{{"label", "Élodie Durand"}, {"traits", {"button"}}, {"frame", {2, 12.5, 60, 60}}, {"visible", true}}));
  // The tree marks the elements the state lists, no more (not the text inside a card or an avatar).
  std::multiset<std::string> marked;
  for (const json& treeLine : screenReader[2]["lines"]) {
    const std::string viewLine = treeLine.get<std::string>();
    std::size_t at = viewLine.find(" label \"");
    // The 8 skipped characters are the search text itself, from its leading space to the opening
    // quote; the label runs to the next quote. Tree lines without a label are passed over.
    if (at != std::string::npos) marked.insert(viewLine.substr(at + 8, viewLine.find('"', at + 8) - (at + 8)));
  }
  std::multiset<std::string> listed;
  // Both sides are multisets, so the order does not matter but a label that occurs twice on one
  // side must occur twice on the other.
  for (const json& element : last["state"]["accessibility"]) listed.insert(element["label"].get<std::string>());
  EXPECT_EQ(marked, listed);
}

// The plays build on one another: no reference yet, reference written, same picture, changed
// picture, turned screen, damaged reference. Their order matters, as each finds the files the
// earlier ones left.
TEST_F(ExpectationsTest, ReferencePicturesAreWrittenThenMatchedAndAChangeIsShown) {
  const std::string scenario = "present\nwait idle\nexpect snapshot pictures/row.png\n";
  const fs::path reference = folder.path() / "pictures/row.png";
  Played missing = play(scenario);
  EXPECT_EQ(missing.status, 2);
  // A missing reference is an error with status 2 rather than a failed check, and nothing is
  // written unless updating was asked for.
  EXPECT_EQ(missing.err, at(3) + "no reference picture " + reference.string() + " (--update-snapshots writes it)\n");

  runOptions.session.updateSnapshots = true;
  Played update = play(scenario);
  EXPECT_EQ(update.status, 0) << update.err;
  EXPECT_NE(update.out.find("snapshot: " + reference.string() + "\n"), std::string::npos) << update.out;
  // Kept to prove later that a failed comparison did not touch the reference.
  const std::string picture = readText(reference);
  EXPECT_EQ(picture.compare(0, 8, "\x89PNG\r\n\x1a\n"), 0);

  // Has to be off again, or the plays below would write the reference instead of comparing with
  // it.
  runOptions.session.updateSnapshots = false;
  Played same = play(scenario);
  EXPECT_EQ(same.status, 0) << same.err;
  // Checked before the first mismatch, since the failing play below creates this very file.
  EXPECT_FALSE(fs::exists(folder.path() / "out/pictures/row.actual.png"));

  // Black labels instead of white: the names under the avatars differ, little else.
  Played changed = play("set labelColor 1\n" + scenario);
  EXPECT_EQ(changed.status, 1);
  const fs::path actual = folder.path() / "out/pictures/row.actual.png";
  const fs::path diff = folder.path() / "out/pictures/row.diff.png";
  EXPECT_EQ(changed.err.rfind(at(4) + "expected snapshot pictures/row.png with no pixel different, got ", 0),
            0u)
      << changed.err;
  EXPECT_NE(changed.err.find("% different ("), std::string::npos) << changed.err;
  EXPECT_NE(changed.err.find("; wrote " + actual.string() + " and " + diff.string() + "\n"), std::string::npos)
      << changed.err;
  EXPECT_TRUE(fs::exists(actual));
  EXPECT_TRUE(fs::exists(diff));
  EXPECT_EQ(readText(reference), picture) << "a failed check leaves the reference alone";
  // A larger allowance lets the same change pass.
  EXPECT_EQ(play("set labelColor 1\npresent\nwait idle\nexpect snapshot pictures/row.png 50\n").status, 0);

  // The picture has two pixels per point, so the 320 by 568 screen gives 640x1136, and turned it
  // gives 1136x640. With sizes that differ, the message names the actual picture alone and no
  // difference picture.
  Played rotated = play("orientation landscape\n" + scenario);
  EXPECT_EQ(rotated.status, 1);
  EXPECT_NE(rotated.err.find("got a 1136x640 picture, not 640x1136; wrote " + actual.string() + "\n"), std::string::npos)
      << rotated.err;

  // Destroys the reference, so this step has to come last.
  writeText(reference, "not a picture");
  Played damaged = play(scenario);
  EXPECT_EQ(damaged.status, 2);
  EXPECT_NE(damaged.err.find("cannot read the reference picture " + reference.string() + ": not a PNG picture"),
            std::string::npos)
      << damaged.err;
}

// Calls the command directly instead of `play`, which would write a readable scenario file of its
// own. These refusals concern the file as a whole, so the message has the program's name in front
// and no path with a line number.
TEST_F(ExpectationsTest, AScenarioThatCannotBeReadIsRefused) {
  fs::create_directories(folder.path() / "folder.scenario");
  // The byte E9 is an accented e in Latin-1, but in UTF-8 it opens a three-byte sequence, which
  // the quote after it cannot continue. It stands on the second line, the one the message must
  // name.
  writeText(folder.path() / "latin1.scenario", "present\nexpect log \"caf\xe9\"\n");
  // Opening a pipe for reading normally blocks until something opens it for writing, so reading
  // this one like a plain file could hang the test. The assertion keeps a failed `mkfifo` from
  // showing up as a wrong "no such file" further down.
  ASSERT_EQ(mkfifo((folder.path() / "fifo.scenario").c_str(), 0600), 0);
  const std::pair<const char*, const char*> cases[] = {
      {"folder.scenario", "it is a folder"},
      {"latin1.scenario", "line 2 is not UTF-8 text"},
      {"fifo.scenario", "not a regular file"},
      {"missing.scenario", "no such file"},
  };
  for (const auto& [name, reason] : cases) {
    runOptions.scenario = (folder.path() / name).string();
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(sim::RunCommand::run(runOptions, in, out, err), 2) << name;
    EXPECT_EQ(err.str(), "tapdeck-sim: cannot read scenario " + runOptions.scenario + ": " + reason + "\n");
  }
}
