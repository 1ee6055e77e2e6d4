/*
 * Fits a screen measured in points into a window measured in pixels. The constructor settles one
 * scale and a centred area, and pointAt() undoes both to turn a window pixel back into a point.
 * keptOnDisplay() uses neither.
 */
#include "tools/sim/play/ScreenFit.h"

#include <algorithm>

namespace sim {

ScreenFit::ScreenFit(foundation::Size screenPoints, foundation::Size windowPixels) {
  // Written as a negation so that NaN sizes fail too. The scale then stays 1, so pointAt() never
  // divides by zero.
  if (!(screenPoints.width > 0 && screenPoints.height > 0 && windowPixels.width > 0 && windowPixels.height > 0)) {
    return;
  }
  // The tighter side decides: 400x800 points in 1000x1000 pixels gives min(2.5, 1.25) = 1.25, so
  // the area is 500x1000 at x = 250.
  pixelsPerPoint_ = std::min(windowPixels.width / screenPoints.width, windowPixels.height / screenPoints.height);
  double width = screenPoints.width * pixelsPerPoint_;
  double height = screenPoints.height * pixelsPerPoint_;
  area_ = {(windowPixels.width - width) / 2, (windowPixels.height - height) / 2, width, height};
}

foundation::Point ScreenFit::pointAt(foundation::Point windowPixel) const {
  return {(windowPixel.x - area_.x()) / pixelsPerPoint_, (windowPixel.y - area_.y()) / pixelsPerPoint_};
}

foundation::Point ScreenFit::keptOnDisplay(foundation::Rect window, foundation::Rect usable) {
  auto along = [](double at, double length, double start, double room) {
    double last = start + room - length;
    // max() is applied last, so `start` wins when the window is longer than the room and `last`
    // falls before it.
    return std::max(start, std::min(at, last));
  };
  return {along(window.x(), window.width(), usable.x(), usable.width()),
          along(window.y(), window.height(), usable.y(), usable.height())};
}

}  // namespace sim
