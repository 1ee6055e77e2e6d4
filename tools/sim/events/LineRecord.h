#pragma once

#include <cairo.h>

#include <string>

#include <nlohmann/json.hpp>

namespace sim {

// What a sink may ask of each line's record beyond its facts: the state JSON and a picture of the
// screen at a part of the device's pixels (0 for none). Both cost a good deal, so they are made only
// when some sink asks.
struct LineNeeds {
  bool state = false;
  double pictureScale = 0;
  // The picture is only looked at by a person, so it may be drawn the quicker way that differs a little
  // from the exact pixels (sim::ScreenCapture::drawToLookAt).
  bool pictureToLookAt = false;
};

// The record of one scenario line after it was carried out (or stopped the run).
struct LineRecord {
  int line = 0;
  double time = 0;     // virtual seconds after the line
  std::string device;  // the device played on: iphone5
  std::string root;    // where the device's files came from, in words
  // Null before the host is made (there is no screen yet) or when no sink asked.
  const nlohmann::json* state = nullptr;
  // The screen drawn at the asked scale, premultiplied ARGB32; valid during the call only.
  cairo_surface_t* picture = nullptr;
  // Nothing but the clock moved during the line: it was a wait with no animation running and no timer
  // due, or a line that only looks (a check, a snapshot) at a running host, so the screen and the state
  // (but for its time) are those of the record before, and neither is made again (state and picture
  // are null).
  bool onlyClockMoved = false;
  int orientation = 1;  // the way the device is held: 1 and 2 portrait, 3 and 4 landscape
};

}  // namespace sim
