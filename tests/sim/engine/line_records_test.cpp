// The records the engine makes after each line for the sinks that ask: a line that moves nothing but
// the clock is marked so, and its state and picture are not made again.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "sim/helpers/sim_files.h"
#include "tools/sim/events/EventFanOut.h"
#include "tools/sim/runner/ScenarioPlayer.h"

namespace {

class RecordKeeper final : public sim::EventSink {
 public:
  struct Kept {
    int line;
    bool onlyClockMoved;
    bool state;
    bool picture;
  };
  void onEvent(const sim::Event& /*event*/) override {}
  sim::LineNeeds lineNeeds() const override { return {true, 0.25}; }
  void onLine(const sim::LineRecord& record) override {
    kept.push_back({record.line, record.onlyClockMoved, record.state != nullptr, record.picture != nullptr});
  }
  std::vector<Kept> kept;
};

}  // namespace

TEST(LineRecords, WaitsWhileNothingRunsOrIsDueAndChecksMoveOnlyTheClock) {
  TempFolder folder;
  sim::SessionOptions options;
  options.files.root = TAPDECK_SAMPLE_DEVICE;
  options.files.builtInLayer = TAPDECK_DEVICE_LAYER;
  options.outDir = folder.path();
  options.seed = 1;
  const char* lines[] = {
      "set labelColor 1",  // before the host: no screen, no state
      "present",        // the row starts to slide in
      "wait 0.3",       // while it slides
      "wait idle",      // until it rests
      "wait 2",         // nothing runs: only the clock
      "wait idle",      // nothing to wait for
      "expect time >= 2",  // a check looks and changes nothing
      "tap contact 2",  // the options start to fan out
      "wait idle",
      "wait 0.5",
      "dismiss",        // removes the row after a delay: a timer is due
      "wait 0.01",
  };
  struct Expected {
    bool onlyClockMoved;
    bool made;  // the state and the picture
  };
  const Expected expected[] = {
      {false, false}, {false, true}, {false, true}, {false, true}, {true, false}, {true, false},
      {true, false},  {false, true}, {false, true}, {true, false}, {false, true}, {false, true},
  };
  std::string text;
  for (const char* line : lines) text += std::string(line) + "\n";
  RecordKeeper keeper;
  sim::ScenarioResult result = sim::ScenarioPlayer::play({"lines", "lines", text, folder.path()}, options, keeper);
  ASSERT_EQ(result.status(), sim::ScenarioResult::Status::Passed) << result.messages().front();
  ASSERT_EQ(keeper.kept.size(), std::size(lines));
  for (std::size_t i = 0; i < std::size(lines); ++i) {
    SCOPED_TRACE(lines[i]);
    EXPECT_EQ(keeper.kept[i].line, static_cast<int>(i) + 1);
    EXPECT_EQ(keeper.kept[i].onlyClockMoved, expected[i].onlyClockMoved);
    EXPECT_EQ(keeper.kept[i].state, expected[i].made);
    EXPECT_EQ(keeper.kept[i].picture, expected[i].made);
  }
}

// One picture serves every sink: the quicker one only when all that ask for a picture only look at it.
TEST(LineRecords, ThePictureIsExactWhenAnySinkDoesMoreThanLookAtIt) {
  struct Asking final : sim::EventSink {
    sim::LineNeeds needs;
    explicit Asking(sim::LineNeeds asked) : needs(asked) {}
    void onEvent(const sim::Event&) override {}
    sim::LineNeeds lineNeeds() const override { return needs; }
  };
  struct Case {
    const char* name;
    std::vector<sim::LineNeeds> asked;
    double scale;
    bool toLookAt;
  };
  const Case cases[] = {
      {"none asks", {{}, {true, 0, false}}, 0, false},
      {"a report alone", {{true, 0.5, true}}, 0.5, true},
      {"a report and a sink of state only", {{true, 0.5, true}, {true, 0, false}}, 0.5, true},
      {"a report and a sink that compares", {{true, 0.5, true}, {false, 0.25, false}}, 0.5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::unique_ptr<Asking>> sinks;
    sim::EventFanOut fanOut;
    for (const sim::LineNeeds& needs : c.asked) {
      sinks.push_back(std::make_unique<Asking>(needs));
      fanOut.add(*sinks.back());
    }
    EXPECT_EQ(fanOut.lineNeeds().pictureScale, c.scale);
    EXPECT_EQ(fanOut.lineNeeds().pictureToLookAt, c.toLookAt);
  }
}
