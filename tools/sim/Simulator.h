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
#include "tools/sim/ScenarioParser.h"
#include "ui/ScrollView.h"

namespace sim {

// Plays commands on a host over a device setup and prints, one a line, what happens:
// "log: TEXT", "open: URL" and "tap: X Y -> WHAT".
class Simulator {
 public:
  struct Options {
    std::string device = "iphone5";
    // Where state files with relative names go.
    std::filesystem::path outDir = ".";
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
