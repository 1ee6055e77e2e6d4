#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/Host.h"
#include "tools/sim/session/DeviceSetup.h"
#include "ui/ScrollView.h"
#include "ui/View.h"

namespace sim {

// The simulated host on a device set-up, as `run`, `test` and `play` drive it: made on first use (which
// loads the extension), made again for another device keeping the orientation, with bookmarks into the
// system log and the opened URLs so that each line and each URL is handed out once, and the sliders the
// extension made so far.
class HostSession {
 public:
  // orientation: the one the first host is turned to (1 to 4).
  HostSession(DeviceSetup& setup, std::string device, int orientation = 1);
  ~HostSession();
  HostSession(const HostSession&) = delete;
  HostSession& operator=(const HostSession&) = delete;

  // Does in this process what every host made on the set-up's device would do first (see
  // host::Host::prepareProcess), and, when the sessions will draw the screen, draws the host's pictures,
  // reads the font configuration and opens the font, for the sessions of processes forked from it to
  // start from.
  static void prepareProcess(const DeviceSetup& setup, const std::string& device, bool drawing);

  host::Host& host();
  bool hasHost() const { return host_ != nullptr; }
  bool isStarted() const { return host_ && host_->isStarted(); }
  // Drops the host; the next use makes a new one on the device (as changed).
  void reset();
  const std::string& device() const { return device_; }
  void setDevice(std::string device);
  // Kept for the hosts made later.
  void rotate(int orientation);
  int orientation() const { return orientation_; }
  // Virtual seconds; 0 before the host is made.
  double now() const;
  DeviceSetup& setup() { return setup_; }

  struct LogLine {
    std::string text;
    double time = 0;
  };
  // What was written or opened since the last call.
  std::vector<LogLine> newLogLines();
  std::vector<std::string> newURLs();
  // What was written or opened since the last call: the bookmarks of `expect log` and `expect open`,
  // apart from the ones above.
  std::vector<std::string> uncheckedLogLines();
  std::vector<std::string> uncheckedURLs();

  // Every slider made so far, oldest first (one per presentation), noted by collectSliders().
  void collectSliders();
  const std::vector<std::shared_ptr<ui::ScrollView>>& sliders() const { return sliders_; }
  // The state JSON (makes the host), with the label a screen reader's cursor is on, if any.
  nlohmann::json state(const std::optional<std::string>& focus = std::nullopt);

  // "ContactButton tag 2", or "nothing".
  static std::string describe(const ui::View* view);

 private:
  DeviceSetup& setup_;
  std::string device_;
  int orientation_ = 1;
  std::unique_ptr<host::Host> host_;
  std::vector<std::shared_ptr<ui::ScrollView>> sliders_;
  std::size_t handedLogLines_ = 0;
  std::size_t handedURLs_ = 0;
  std::size_t checkedLogLines_ = 0;
  std::size_t checkedURLs_ = 0;
};

}  // namespace sim
