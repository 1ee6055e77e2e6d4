#include "ui/AccessibilityElements.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ui {

using foundation::Rect;

namespace {

constexpr double kLeastVisibleOpacity = 0.01;

// What the ancestors of a view hand down to it.
struct Surroundings {
  // The part of the window that the clipping ancestors leave.
  Rect clip;
  bool hidden = false;
  double opacity = 1;
};

// Adds the elements of a view's subtree to `out`, in tree order; `frame` is where the view shows.
void collect(const View& view, const Rect& frame, Surroundings around, double now,
             std::vector<AccessibilityElement>& out) {
  if (view.accessibilityElementsHidden()) return;
  around.hidden = around.hidden || view.isHidden();
  around.opacity *= std::clamp(view.shownAlpha(now), 0.0, 1.0);
  if (view.isAccessibilityElement()) {
    bool visible =
        !around.hidden && around.opacity >= kLeastVisibleOpacity && !frame.intersected(around.clip).isEmpty();
    out.push_back(
        {&view, view.accessibilityLabel().value_or(""), view.accessibilityTraits(), frame, visible});
    return;
  }
  if (view.clipsToBounds()) around.clip = around.clip.intersected(frame);
  const double left = frame.x() - view.bounds().x();
  const double top = frame.y() - view.bounds().y();
  for (const ViewPtr& subview : view.subviewList()) {
    if (subview) collect(*subview, subview->shownFrame(now).translated(left, top), around, now, out);
  }
}

// An edge as a sort key: one that is not a number sorts after every number.
double sortKey(double edge) {
  return std::isnan(edge) ? std::numeric_limits<double>::infinity() : edge;
}

}  // namespace

std::vector<AccessibilityElement> accessibilityElements(const View& window, double now) {
  const Rect screen({0, 0}, window.bounds().size);
  std::vector<AccessibilityElement> elements;
  collect(window, screen, Surroundings{screen}, now, elements);
  std::stable_sort(elements.begin(), elements.end(),
                   [](const AccessibilityElement& a, const AccessibilityElement& b) {
                     double aTop = sortKey(a.frame.y());
                     double bTop = sortKey(b.frame.y());
                     if (aTop != bTop) return aTop < bTop;
                     return sortKey(a.frame.x()) < sortKey(b.frame.x());
                   });
  return elements;
}

}  // namespace ui
