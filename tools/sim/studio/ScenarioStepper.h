#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/sim/runner/ScenarioPlayer.h"
#include "tools/sim/scenario/Command.h"
#include "tools/sim/session/SessionOptions.h"

namespace sim {

// A scenario file taken apart for looking at: its lines with what each did when played (its failed
// expectations, its error, the virtual time after it), and any moment of it played again on a fresh
// device, exactly, from the start: right after a line, or at a virtual time (a wait cut where that time
// falls), so that each frame of an animation can be looked at. Each play runs in a child process
// (ForkedWork), apart from any other host of the process.
class ScenarioStepper {
 public:
  struct Line {
    int number = 0;
    std::string text;
    // Whether the run reached the line, and what it said of it.
    bool played = false;
    std::vector<std::string> failures;
    std::optional<std::string> error;
    double timeAfter = 0;
  };
  struct Moment {
    double time = 0;
    // The screen at the device's pixels as PNG; empty before the host is made.
    std::vector<std::uint8_t> png;
    std::vector<std::string> tree;
    nlohmann::json state;
    // The lines `run` prints for what happened up to the moment.
    std::vector<std::string> events;
  };

  // Reads and plays the scenario once through (with every expectation checked). Nothing, with a
  // message naming the file, when it cannot be read.
  static std::optional<ScenarioStepper> load(const std::filesystem::path& file, const SessionOptions& options,
                                             std::string& error);

  const std::filesystem::path& file() const { return file_; }
  const std::vector<Line>& lines() const { return lines_; }
  // The virtual time the whole run takes.
  double duration() const { return duration_; }
  // A line that cannot be read: its number and message (nothing plays then).
  const std::optional<ScenarioError>& readError() const { return readError_; }

  // Right after line `line` (0: before the first); at `seconds` of virtual time. As JSON: time, tree,
  // state, events and png (a data: URL, empty before the host is made); nothing, with the reason, when
  // the play failed.
  std::optional<nlohmann::json> afterLine(int line, std::string& error) const;
  std::optional<nlohmann::json> atTime(double seconds, std::string& error) const;

 private:
  ScenarioStepper() = default;
  struct Stop {
    int afterLine = -1;
    std::optional<double> atTime;
  };
  // Plays the commands up to the stop. With `lines`, notes what each line did (the first run).
  Moment replay(const Stop& stop, std::vector<Line>* lines, double* duration,
                std::vector<double>* commandEnds) const;
  std::optional<nlohmann::json> momentOf(const Stop& stop, std::string& error) const;

  std::filesystem::path file_;
  Scenario scenario_;
  SessionOptions options_;
  std::vector<Command> commands_;
  // The virtual time each command ends at, from the first run.
  std::vector<double> commandEnds_;
  std::vector<Line> lines_;
  double duration_ = 0;
  std::optional<ScenarioError> readError_;
};

}  // namespace sim
