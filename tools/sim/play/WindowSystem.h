#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace sim {

// The window system as `play` uses it: one window showing one picture, its events, and a clock. SDL2
// implements it in a library of its own (SdlWindowSystem, loaded by WindowLibrary when `play` starts), so
// that the commands that open no window never load SDL2 and what it brings. Plain types only: the
// library includes no other part of the simulator.
class WindowSystem {
 public:
  // A rectangle in whole pixels.
  struct Box {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
  };
  struct Event {
    enum class Kind { kQuit, kKey, kPointerDown, kPointerMove, kPointerUp, kPointerLeft };
    Kind kind = Kind::kQuit;
    // kKey: the key's character (' ', 'r', '1' ... as typed; kEscapeKey for Escape).
    char key = 0;
    // The pointer events: where, in window pixels.
    int x = 0;
    int y = 0;
  };
  static constexpr char kEscapeKey = '\x1b';

  virtual ~WindowSystem() = default;

  // Starts the video system on a display a window can be seen on; false, with the reason in error
  // (empty when there is none to give), when there is none.
  virtual bool start(std::string& error) = 0;
  // The usable part of the first display, when it is known.
  virtual std::optional<Box> usableBounds() = 0;
  // Opens the resizable window, centred; false with the reason.
  virtual bool open(const std::string& title, int width, int height, std::string& error) = 0;
  virtual void setTitle(const std::string& title) = 0;
  virtual void setSize(int width, int height) = 0;
  // The window's place and size on the display, and the usable part of the display it is on.
  virtual Box frame() = 0;
  virtual std::optional<Box> usableBoundsOfWindow() = 0;
  virtual void moveTo(int x, int y) = 0;
  // The pixels the window draws, which may be more than its size on a display that scales.
  virtual Box drawableSize() = 0;
  // Takes a picture of 32-bit pixels (0xAARRGGBB in native order, as cairo's image surfaces hold them)
  // to show from now on; false with the reason.
  virtual bool setPicture(const std::uint8_t* pixels, int width, int height, int stride, std::string& error) = 0;
  // Draws the window: black, and the picture scaled into the area given.
  virtual void show(const Box& area) = 0;
  // The next event waiting, if any.
  virtual std::optional<Event> nextEvent() = 0;
  // Seconds on a steady clock, and a pause.
  virtual double seconds() = 0;
  virtual void sleepMilliseconds(int milliseconds) = 0;
};

}  // namespace sim

// The one function the window library exports: a new window system, owned by the caller (deleted
// before the library is closed).
extern "C" sim::WindowSystem* tapdeckSimNewWindowSystem();
