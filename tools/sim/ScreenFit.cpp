/*
 * Fits a device's screen into a window at the largest scale that shows all of it, centred, and
 * turns window pixels back into screen points.
 */
#include "tools/sim/ScreenFit.h"

#include <algorithm>

namespace sim {

ScreenFit::ScreenFit(foundation::Size screenPoints, foundation::Size windowPixels) {
  // The negated test also catches NaN sizes.
  if (!(screenPoints.width > 0 && screenPoints.height > 0 && windowPixels.width > 0 && windowPixels.height > 0)) {
    return;
  }
  // The tighter direction decides: 320x480 points in 800x960 pixels give min(2.5, 2) = 2, so the
  // area is 640x960 and starts at x 80.
  pixelsPerPoint_ = std::min(windowPixels.width / screenPoints.width, windowPixels.height / screenPoints.height);
  double width = screenPoints.width * pixelsPerPoint_;
  double height = screenPoints.height * pixelsPerPoint_;
  area_ = {(windowPixels.width - width) / 2, (windowPixels.height - height) / 2, width, height};
}

foundation::Point ScreenFit::pointAt(foundation::Point windowPixel) const {
  return {(windowPixel.x - area_.x()) / pixelsPerPoint_, (windowPixel.y - area_.y()) / pixelsPerPoint_};
}

}  // namespace sim
