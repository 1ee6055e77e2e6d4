#pragma once

#include <cairo.h>

#include <optional>
#include <string>

namespace sim {

// One picture of the screen on its way to a sink.
struct Frame {
  // The screen as drawn: premultiplied ARGB32, at the renderer's scale. Only valid during the call.
  cairo_surface_t* picture = nullptr;
  // The virtual clock when the picture was drawn.
  double time = 0;
  // How long the picture is shown before the next one, in seconds.
  double shownFor = 0;
};

// Where the frames of a run go, in the order they are drawn (numbered pictures, an animation...).
class FrameSink {
 public:
  virtual ~FrameSink() = default;
  // Answers an error message when the frame cannot be kept.
  virtual std::optional<std::string> addFrame(const Frame& frame) = 0;
};

}  // namespace sim
