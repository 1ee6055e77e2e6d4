#pragma once

#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "host/Host.h"
#include "tools/sim/DeviceSetup.h"
#include "tools/sim/Toasts.h"
#include "ui/ScrollView.h"

namespace sim {

// What `tapdeck-sim play` does with the user's hands, without a window: pointer events in screen
// points become touches, row scrolls and card drags; keys present, rotate, switch devices and quit.
// The virtual clock moves by the real time given to advance(). Opened URLs and log lines are printed
// ("open: URL", "log: TEXT", and "tap: X Y -> WHAT" for touches) and shown as toasts.
class PlaySession {
 public:
  // A pointer that moves farther than this (in points) before it is lifted is a drag, not a touch.
  static constexpr double kDragDistance = 8;
  // A longer real-time gap (the process was stopped, the window was being moved) moves the clock this much.
  static constexpr double kLongestStep = 0.25;

  // Starts the host on the device and presents the switcher.
  PlaySession(DeviceSetup& setup, std::string device, std::ostream& out);
  ~PlaySession();
  PlaySession(const PlaySession&) = delete;
  PlaySession& operator=(const PlaySession&) = delete;

  host::Host& host() { return *host_; }
  const std::string& device() const { return device_; }
  // The window's size in points: the device's, turned in landscape.
  foundation::Size screenSize() const;
  bool isPresented() const { return presented_; }
  bool wantsToQuit() const { return quit_; }

  void pointerDown(const foundation::Point& point);
  void pointerMove(const foundation::Point& point);
  void pointerUp(const foundation::Point& point);
  // ' ' presents or dismisses, 'r' rotates, '1' '2' '3' switch to the iphone4, iphone5 and ipad, 'q'
  // and kEscape quit; other keys do nothing.
  static constexpr char kEscape = '\x1b';
  void key(char key);
  void advance(double realSeconds);

  // Seconds of real time given to advance() so far (toasts are timed by it).
  double realTime() const { return realTime_; }
  const Toasts& toasts() const { return toasts_; }

 private:
  // Pending: not yet moved far enough to be a drag, so a touch if lifted now.
  enum class Gesture { Pending, ScrollRow, DragCard, Nothing };

  void makeHost();
  void switchDevice(const std::string& device);
  void decideGesture(const foundation::Point& point);
  std::shared_ptr<ui::ScrollView> slider();
  void printEvents();
  void say(const std::string& line);

  DeviceSetup& setup_;
  std::string device_;
  std::ostream& out_;
  std::unique_ptr<host::Host> host_;
  bool presented_ = false;
  bool quit_ = false;
  double realTime_ = 0;
  Toasts toasts_;
  std::size_t printedLogLines_ = 0;
  std::size_t printedURLs_ = 0;

  struct Pointer {
    Gesture gesture = Gesture::Nothing;
    foundation::Point start;
    foundation::Point rowOffset;
    std::shared_ptr<ui::ScrollView> row;
  };
  std::optional<Pointer> pointer_;
};

}  // namespace sim
