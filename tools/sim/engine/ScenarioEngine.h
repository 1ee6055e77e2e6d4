#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tools/sim/check/CheckResult.h"
#include "tools/sim/events/EventSink.h"
#include "tools/sim/record/FrameRecorder.h"
#include "tools/sim/scenario/Command.h"
#include "tools/sim/scenario/ScenarioError.h"
#include "tools/sim/session/HostSession.h"
#include "tools/sim/session/ScreenCapture.h"
#include "tools/sim/session/ScreenReader.h"

namespace sim {

// Plays scenario commands on a host session: carries each out, checks the expectations among them,
// sends what happens to an event sink as events, and after each line a record of it.
class ScenarioEngine {
 public:
  struct Options {
    // Where snapshots, state files and the pictures of failed snapshot checks with relative names go.
    std::filesystem::path outDir = ".";
    // Where the reference pictures of `expect snapshot` and the files of `contacts` are: the scenario
    // file's folder.
    std::filesystem::path referenceDir = ".";
    // `expect snapshot` writes its reference instead of comparing with it.
    bool updateSnapshots = false;
    // When updating, the references (absolute) written elsewhere: see SessionOptions.
    std::map<std::filesystem::path, std::filesystem::path> referencesAside;
    // When set, a frame is drawn after each command and after each step of a wait.
    FrameRecorder* frames = nullptr;
    // Where warnings about files given to `contacts` go ("FILE:LINE: reason"), if anywhere.
    std::ostream* warnings = nullptr;
    // Where the device's files came from, in words, for the line records.
    std::string root;
    // Files are written inside outDir only: a line that names one elsewhere (an absolute path, or one
    // that climbs out of it) is an error of that line, and nothing is written.
    bool onlyInsideOutDir = false;
  };

  // A `wait idle` gives up after this much virtual time.
  static constexpr double kIdleLimit = 10;

  ScenarioEngine(HostSession& session, Options options, EventSink& sink);

  struct Outcome {
    std::vector<ScenarioError> failures;  // the failed expectations, in order
    std::optional<ScenarioError> error;   // the line that could not be carried out
  };
  // Runs the commands in order. It stops at a line that cannot be carried out, and at the first failed
  // expectation unless keepGoing.
  Outcome run(const std::vector<Command>& commands, bool keepGoing);
  // Answers an error message when the command cannot be carried out. A failed expectation is not an
  // error: it is sent as an event and kept in the failures. The line's record is sent when `recordEnd`,
  // or when the line stops the run.
  std::optional<std::string> execute(const Command& command, bool recordEnd = true);

  double now() const { return session_.now(); }

 private:
  using Result = std::optional<std::string>;
  Result handle(const cmd::Device& command);
  Result handle(const cmd::Contacts& command);
  Result handle(const cmd::Orientation& command);
  Result handle(const cmd::Start& command);
  Result handle(const cmd::Present& command);
  Result handle(const cmd::Dismiss& command);
  Result handle(const cmd::NewRoot& command);
  Result handle(const cmd::TapContact& command);
  Result handle(const cmd::TapContactNamed& command);
  Result handle(const cmd::TapOption& command);
  Result handle(const cmd::TapOptionNamed& command);
  Result handle(const cmd::TapPoint& command);
  Result handle(const cmd::Scroll& command);
  Result handle(const cmd::DragCard& command);
  Result handle(const cmd::ScrollCards& command);
  Result handle(const cmd::Wait& command);
  Result handle(const cmd::WaitIdle& command);
  Result handle(const cmd::Set& command);
  Result handle(const cmd::Unset& command);
  Result handle(const cmd::SettingsNone& command);
  Result handle(const cmd::SettingsGarbage& command);
  // With onlyInsideOutDir: why a file a line names may not be written, if it may not.
  Result outsideOutDir(const std::filesystem::path& file) const;
  Result handle(const cmd::Snapshot& command);
  Result handle(const cmd::State& command);
  Result handle(const cmd::ExpectOpen& command);
  Result handle(const cmd::ExpectNoOpen& command);
  Result handle(const cmd::ExpectLog& command);
  Result handle(const cmd::ExpectState& command);
  Result handle(const cmd::ExpectSnapshot& command);
  Result handle(const cmd::TapLabel& command);
  Result handle(const cmd::ExpectVisible& command);
  Result handle(const cmd::WaitUntil& command);
  Result handle(const cmd::Focus& command);
  Result handle(const cmd::Activate& command);
  Result handle(const cmd::ExpectFocus& command);
  Result handle(const cmd::Tree& command);
  Result handle(const cmd::Include& command);
  Result handle(const cmd::Param& command);
  Result handle(const cmd::Tags& command);

  Result tapAt(const foundation::Point& point);
  Result tapElement(const std::string& label, const ui::View& element, const foundation::Point& point);
  // The state JSON (makes the host), with the screen reader's focus.
  nlohmann::json state();
  Result advance(double seconds);
  // The frames of a wait that draws them on its own interval: its first tick and its last frame's.
  struct WaitFrames {
    std::int64_t start = 0;
    std::int64_t last = 0;
  };
  Result advanceTo(std::int64_t tick, WaitFrames& frames);
  // An error message when the clock cannot move `seconds` further.
  Result clockHolds(const std::string& what, double seconds) const;
  void report(const check::CheckResult& result);
  // A failed check whose message is not "expected ..., got ...".
  void fail(const std::string& expected, const std::string& message);
  void sendPendingEvents();
  // Whether the wait about to be played can move nothing but the clock.
  bool waitMovesOnlyTheClock(const Command& command) const;
  void publishLine(bool onlyClockMoved);
  void send(Event::Kind kind, nlohmann::json fields, std::optional<double> time = std::nullopt);

  HostSession& session_;
  Options options_;
  EventSink& sink_;
  ScreenCapture capture_;
  ScreenReader reader_;
  int line_ = 0;  // of the command being carried out
  std::shared_ptr<const IncludedPlace> included_;
  bool keepGoing_ = false;  // of the run being played
  // Something besides the clock moved during a line played since the last line record.
  bool movedSinceRecord_ = false;  // where it was written, when an include brought it in
  std::size_t eventsSent_ = 0;
  std::vector<ScenarioError> failures_;
};

}  // namespace sim
