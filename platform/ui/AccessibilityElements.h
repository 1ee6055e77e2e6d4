#pragma once

#include <string>
#include <vector>

#include "foundation/Geometry.h"
#include "ui/AccessibilityTraits.h"
#include "ui/View.h"

namespace ui {

// One element a screen reader reaches in a window.
struct AccessibilityElement {
  // The view; valid while the tree keeps it.
  const View* view = nullptr;
  // Its accessibility label, "" when it has none.
  std::string label;
  AccessibilityTraits traits = kAccessibilityTraitNone;
  // Its frame in the window's coordinates as the renderer shows it at the moment asked for: each view at
  // its shown centre and size, its subviews shifted by its bounds origin (a scroll view's content
  // offset). The window itself lies at (0, 0) with the size of its bounds.
  foundation::Rect frame;
  // Whether any of it shows: some of the frame lies inside the window and inside every ancestor that
  // clips to its bounds, neither it nor an ancestor is hidden, and the product of the shown opacities
  // of it and its ancestors (each taken between 0 and 1) is at least 0.01.
  bool visible = false;

  friend bool operator==(const AccessibilityElement&, const AccessibilityElement&) = default;
};

// The accessibility elements of a window at a moment of the virtual clock, in reading order: by the
// top edge of their frame, then by the left edge, ties in tree order (a view before its subviews,
// bottom subviews first). Invisible elements are listed too, marked so. An element stands for its whole
// subtree: views inside it are not separate elements. A view whose accessibilityElementsHidden is set
// is left out with everything inside it.
std::vector<AccessibilityElement> accessibilityElements(const View& window, double now);

}  // namespace ui
