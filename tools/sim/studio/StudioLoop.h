#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/sim/play/PlaySession.h"
#include "tools/sim/studio/ScenarioStepper.h"
#include "tools/sim/studio/Studio.h"
#include "tools/sim/studio/StudioRequest.h"
#include "tools/sim/studio/StudioServer.h"

namespace sim {

// The studio's own thread: takes the page's messages from the server, plays them on the live session,
// moves its clock with real time, and sends the page what changed. A new screen goes out only when its
// pixels differ from the last one sent, at most once per frame (1/60 s) while something moves; with
// nothing moving and no timer due, the loop sleeps and sends nothing.
class StudioLoop {
 public:
  // Frames a second at most, while something moves.
  static constexpr double kFramesPerSecond = 60;

  StudioLoop(const Studio::Options& options, StudioServer& server, std::ostream& out);
  ~StudioLoop();
  StudioLoop(const StudioLoop&) = delete;
  StudioLoop& operator=(const StudioLoop&) = delete;

  // Answers an error message when the device cannot be set up.
  std::optional<std::string> start();
  // Serves until a signal.
  void run();

 private:
  using Clock = std::chrono::steady_clock;

  std::optional<std::string> newLiveSession(std::unique_ptr<ScenarioWriter> writer);
  void handle(const StudioRequest& request);
  void handle(const studio::PointerDown& request);
  void handle(const studio::PointerMove& request);
  void handle(const studio::PointerUp& request);
  void handle(const studio::Key& request);
  void handle(const studio::Record& request);
  void handle(const studio::StopRecord& request);
  void handle(const studio::Open& request);
  void handle(const studio::StepToLine& request);
  void handle(const studio::StepToTime& request);
  void handle(const studio::Live& request);

  // When the loop must look again: the next frame while something moves, the real moment of the next
  // timer otherwise, and never later than kLongestSleep (signals and file changes are looked for then).
  Clock::time_point nextWake(Clock::time_point now);
  bool somethingMoves() const;
  void advanceClock(Clock::time_point now);
  void sendScreenIfChanged(bool force);
  void sendInspector();
  void sendEvents();
  void sendWriting();
  void sendHello();
  void sendScenario();
  void sendMoment(nlohmann::json moment);
  void watchScenario();
  void say(const std::string& line);
  std::vector<std::filesystem::path> scenarioFiles() const;

  Studio::Options options_;
  StudioServer& server_;
  std::ostream& out_;
  // What the live session prints (the lines `run` prints), handed to the page.
  std::ostringstream printed_;
  std::unique_ptr<DeviceSetup> setup_;
  std::unique_ptr<PlaySession> live_;
  std::filesystem::path writing_;
  std::string writtenText_;
  bool writeToUsed_ = false;

  std::optional<ScenarioStepper> stepper_;
  std::optional<std::filesystem::file_time_type> scenarioTime_;
  Clock::time_point lastWatch_;
  // The last step asked for (to show again after the file changed).
  nlohmann::json lastStep_;

  Clock::time_point lastAdvance_;
  Clock::time_point lastFrame_;
  std::vector<unsigned char> shownPixels_;
  bool inspectorDirty_ = true;
  Clock::time_point lastInspector_;
  std::optional<double> timerBefore_;
};

}  // namespace sim
