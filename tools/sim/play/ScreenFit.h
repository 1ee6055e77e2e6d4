#pragma once

#include "foundation/Geometry.h"

namespace sim {

// Where the screen (in points) shows in a window of some pixel size: as large as fits, centred, keeping
// its proportions (bars on two sides when they differ).
class ScreenFit {
 public:
  ScreenFit(foundation::Size screenPoints, foundation::Size windowPixels);

  // Window pixels per point.
  double pixelsPerPoint() const { return pixelsPerPoint_; }
  // The part of the window the screen covers, in window pixels.
  foundation::Rect shownArea() const { return area_; }
  // The screen point under a window pixel (points outside the screen are answered too).
  foundation::Point pointAt(foundation::Point windowPixel) const;

  // Where a window should move so that it lies within the usable part of the display: as near as
  // possible to where it is, its top-left corner kept on the display when the window is the larger.
  static foundation::Point keptOnDisplay(foundation::Rect window, foundation::Rect usable);

 private:
  double pixelsPerPoint_ = 1;
  foundation::Rect area_;
};

}  // namespace sim
