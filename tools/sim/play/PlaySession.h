#pragma once

#include <cairo.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "host/Host.h"
#include "tools/sim/play/ScenarioWriter.h"
#include "tools/sim/play/Toasts.h"
#include "tools/sim/record/AnimationRecording.h"
#include "tools/sim/session/DeviceSetup.h"
#include "tools/sim/session/HostSession.h"
#include "tools/sim/session/ScreenCapture.h"
#include "ui/AccessibilityElements.h"
#include "ui/ScrollView.h"

namespace sim {

// What `tapdeck-sim play` does with the user's hands, without a window: pointer events in screen
// points become touches, row scrolls and card drags; keys present, rotate, switch devices and quit.
// The virtual clock moves by the real time given to advance(). Opened URLs and log lines are printed
// ("open: URL", "log: TEXT", and "tap: X Y -> WHAT" for touches) and shown as toasts.
//
// Recordings and snapshots hold the device's screen as the window shows it, without the window's own
// marks (toasts, the recording dot): the same pictures `run` draws. A recording's frames are the
// pictures drawn for the window, each shown for the virtual time that passed since the one before.
//
// With a ScenarioWriter, what is played is written as a scenario that `run` plays to the same screen:
// touches, row scrolls, card drags, presenting, dismissing and rotating, each opened URL checked, and
// the checks asked for by keys. The virtual clock moves by whole milliseconds, the waits' unit.
class PlaySession {
 public:
  // A pointer that moves farther than this (in points) before it is lifted is a drag, not a touch.
  static constexpr double kDragDistance = 8;
  // A longer real-time gap (the process was stopped, the window was being moved) moves the clock this much.
  static constexpr double kLongestStep = 0.25;

  // Starts the host on the device and presents the switcher. Recordings and snapshots are written
  // into `saveFolder`. With a writer, the device and the presentation are written at once.
  PlaySession(DeviceSetup& setup, std::string device, std::ostream& out, std::filesystem::path saveFolder = ".",
              std::unique_ptr<ScenarioWriter> writer = nullptr);
  ~PlaySession();
  PlaySession(const PlaySession&) = delete;
  PlaySession& operator=(const PlaySession&) = delete;

  host::Host& host() { return session_.host(); }
  HostSession& hostSession() { return session_; }
  const std::string& device() const { return session_.device(); }
  // The window's size in points: the device's, turned in landscape.
  foundation::Size screenSize();
  bool isPresented() const { return presented_; }
  bool wantsToQuit() const { return quit_; }

  void pointerDown(const foundation::Point& point);
  void pointerMove(const foundation::Point& point);
  void pointerUp(const foundation::Point& point);
  // Where the pointer is while no button is held, or nothing when it left the window.
  void pointerHover(std::optional<foundation::Point> point);
  // ' ' presents or dismisses, 'r' rotates, '1' '2' '3' switch to the iphone4, iphone5 and ipad (not
  // while writing a scenario), 'v' starts or stops a recording (written to the first free
  // tapdeck-NNN.webp when it stops), 's' writes a snapshot (tapdeck-NNN.png), 'i' shows or hides the
  // outlines of the visible elements, 'q' and kEscape quit (writing a recording that is running).
  // While writing a scenario, 'e' adds `expect snapshot NAME-N.png` (writing that reference beside the
  // scenario) and 't' an `expect visible` line for each visible label. Other keys do nothing.
  static constexpr char kEscape = '\x1b';
  void key(char key);
  void advance(double realSeconds);

  // Draws the window's picture (the screen, the toasts, a red dot while recording) at scale() pixels a
  // point, and adds the screen to the recording when one runs. Null when the screen cannot be drawn;
  // the picture lives until the next call.
  cairo_surface_t* draw();
  // The device's screen alone, as snapshots hold it (no marks, not added to a recording); the same
  // lifetime.
  cairo_surface_t* drawScreen();
  double scale() const;
  bool isRecording() const { return recording_ != nullptr; }
  bool showsOutlines() const { return outlines_; }
  bool isWriting() const { return writer_ != nullptr; }
  // Ends the scenario being written (its last wait up to now, as on quitting) and hands its writer
  // back; play goes on unwritten. Null when none is written.
  std::unique_ptr<ScenarioWriter> stopWriting();

  // The visible labelled element at a window point: the smallest whose frame holds it.
  std::optional<ui::AccessibilityElement> labelledElementAt(const foundation::Point& point);
  // The label shown at the bottom of the window: the one of the element under the pointer.
  std::optional<std::string> pointerLabel();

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
  void startRecording();
  void stopRecording();
  void writeSnapshot();
  // The scenario lines: the one of a touch (by its label when it reached that element and `tap "LABEL"`
  // reaches the same view), a drag so far and its end, the checks of 'e' and 't'. write() puts a line at
  // the current moment.
  std::string tapLine(const foundation::Point& point);
  void writeGestureSoFar();
  void writeGestureEnd(bool released);
  void dropPointer();
  void writeExpectSnapshot();
  void writeExpectVisible();
  void write(const std::string& line);
  // Puts a line at the virtual moment `now` (not before the lines written already).
  void writeAt(double now, const std::string& line);
  // A pointer's number as played and written: the shortest within half a screen pixel.
  double plain(double value) const;
  foundation::Point plain(const foundation::Point& point) const;

  HostSession session_;
  std::ostream& out_;
  std::filesystem::path saveFolder_;
  ScreenCapture capture_;
  std::unique_ptr<AnimationRecording> recording_;
  // The virtual clock at the recording's last frame.
  double recordedUntil_ = 0;
  bool presented_ = false;
  bool quit_ = false;
  double realTime_ = 0;
  // Real time not yet given to the clock, which moves by whole milliseconds.
  double unspent_ = 0;
  Toasts toasts_;
  std::unique_ptr<ScenarioWriter> writer_;
  bool outlines_ = false;
  std::optional<foundation::Point> hover_;

  struct Pointer {
    Gesture gesture = Gesture::Nothing;
    foundation::Point start;
    foundation::Point rowOffset;
    std::shared_ptr<ui::ScrollView> row;
    double cardOffset = 0;
    // The row's or the card's offset in the last line written for the drag, and when the drag last
    // moved it.
    double writtenOffset = 0;
    double movedAt = 0;
  };
  std::optional<Pointer> pointer_;
};

}  // namespace sim
