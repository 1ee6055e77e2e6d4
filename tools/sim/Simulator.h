#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/Host.h"
#include "tools/sim/DeviceSetup.h"
#include "tools/sim/FrameRecorder.h"
#include "tools/sim/ScenarioParser.h"
#include "ui/ScrollView.h"

namespace sim {

// Plays commands on a host over a device setup and prints, one a line, what happens:
// "log: TEXT", "open: URL", "tap: X Y -> WHAT" and "snapshot: FILE".
class Simulator {
 public:
  struct Options {
    std::string device = "iphone5";
    // Where snapshots and state files with relative names go.
    std::filesystem::path outDir = ".";
    // When set, a frame is drawn after each command and after each step of a wait.
    FrameRecorder* frames = nullptr;
  };

  Simulator(DeviceSetup& setup, Options options, std::ostream& out);
  ~Simulator();
  Simulator(const Simulator&) = delete;
  Simulator& operator=(const Simulator&) = delete;

  // Runs the commands in order and stops at the first one that fails, answering its error.
  std::optional<ScenarioError> run(const std::vector<Command>& commands);
  // Answers an error message when the command cannot be carried out.
  std::optional<std::string> execute(const Command& command);

  // The host, made on first use (which loads the extension).
  host::Host& host();
  nlohmann::json state();

 private:
  std::string noSlider();
  std::optional<std::string> tapContact(long tag);
  std::optional<std::string> tapOption(long number);
  void tapAt(const foundation::Point& point);
  std::optional<std::string> writeState(const std::string& file);
  std::optional<std::string> snapshot(const std::string& file);
  std::optional<std::string> wait(double seconds);
  void collectSliders();
  void printEvents();

  DeviceSetup& setup_;
  Options options_;
  std::ostream& out_;
  std::unique_ptr<host::Host> host_;
  int orientation_ = 1;
  std::vector<std::shared_ptr<ui::ScrollView>> sliders_;
  std::size_t printedLogLines_ = 0;
  std::size_t printedURLs_ = 0;
};

}  // namespace sim
