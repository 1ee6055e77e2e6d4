#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/Host.h"
#include "tools/sim/DeviceSetup.h"
#include "tools/sim/FrameRecorder.h"
#include "tools/sim/ScenarioParser.h"
#include "tools/sim/check/CheckResult.h"
#include "tools/sim/events/EventSink.h"
#include "ui/ScrollView.h"

namespace sim {

// Plays commands on a host over a device setup, checks the expectations among them and sends what
// happens to an event sink.
class Simulator {
 public:
  struct Options {
    std::string device = "iphone5";
    // Where snapshots, state files and the pictures of failed snapshot checks with relative names go.
    std::filesystem::path outDir = ".";
    // Where the reference pictures of `expect snapshot` are: the scenario file's folder.
    std::filesystem::path referenceDir = ".";
    // `expect snapshot` writes its reference instead of comparing with it.
    bool updateSnapshots = false;
    // When set, a frame is drawn after each command and after each step of a wait.
    FrameRecorder* frames = nullptr;
    // Where warnings about files given to `contacts` go ("FILE:LINE: reason"), if anywhere.
    std::ostream* warnings = nullptr;
  };

  // A `wait idle` gives up after this much virtual time.
  static constexpr double kIdleLimit = 10;

  Simulator(DeviceSetup& setup, Options options, EventSink& sink);
  ~Simulator();
  Simulator(const Simulator&) = delete;
  Simulator& operator=(const Simulator&) = delete;

  struct Outcome {
    std::vector<ScenarioError> failures;  // the failed expectations, in order
    std::optional<ScenarioError> error;   // the line that could not be carried out
  };
  // Runs the commands in order. It stops at a line that cannot be carried out, and at the first failed
  // expectation unless keepGoing.
  Outcome run(const std::vector<Command>& commands, bool keepGoing);
  // Answers an error message when the command cannot be carried out. A failed expectation is not an
  // error: it is sent as an event and kept in failures().
  std::optional<std::string> execute(const Command& command);
  const std::vector<ScenarioError>& failures() const { return failures_; }

  // The host, made on first use (which loads the extension).
  host::Host& host();
  // Whether the host has been made (asking for it or for the state would make it).
  bool hasHost() const { return host_ != nullptr; }
  // Virtual seconds; 0 before the host is made.
  double now() const;
  nlohmann::json state();

 private:
  std::optional<std::string> makeContacts(const Command& command);
  std::string noSlider();
  std::optional<std::string> tapContact(long tag);
  std::optional<std::string> tapContactNamed(const std::string& name);
  std::optional<std::string> tapRowContact(const ui::ViewPtr& button, const std::optional<std::string>& name);
  std::optional<std::string> tapOption(long number);
  std::optional<std::string> tapOptionNamed(const std::string& action);
  void tapAt(const foundation::Point& point);
  std::optional<std::string> writeState(const std::string& file);
  std::optional<std::string> snapshot(const std::string& file);
  std::optional<std::string> wait(double seconds);
  std::optional<std::string> waitIdle();
  std::optional<std::string> expectSnapshot(const Command& command);
  void report(const check::CheckResult& result);
  void collectSliders();
  void sendPendingEvents();
  void send(Event::Kind kind, nlohmann::json fields, std::optional<double> time = std::nullopt);

  DeviceSetup& setup_;
  Options options_;
  EventSink& sink_;
  std::unique_ptr<host::Host> host_;
  int orientation_ = 1;
  int line_ = 0;  // of the command being carried out
  std::vector<std::shared_ptr<ui::ScrollView>> sliders_;
  std::size_t sentLogLines_ = 0;
  std::size_t sentURLs_ = 0;
  // Where `expect log` and `expect open` / `expect no-open` start looking.
  std::size_t checkedLogLines_ = 0;
  std::size_t checkedURLs_ = 0;
  std::vector<ScenarioError> failures_;
};

}  // namespace sim
