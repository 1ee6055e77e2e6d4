/*
 * Creates, empties, shows and hides the slider that the hooks drive. The slider object itself
 * holds the state: its centre decides whether it is on screen, and its fields keep the orientation
 * that screenExtent depends on.
 */
#include "switcher/TapdeckView.h"

#include "toolkit/Toolkit.h"

namespace tapdeck {

tk::TapdeckView initSliderWithFrame(const tk::Rect& frame) { return tk::TapdeckView::newSliderWithFrame(frame); }

void initSlider(const tk::TapdeckView& slider) {
  slider.setShowsHorizontalScrollIndicator(false);
  slider.fields().contactOptionButtons.clear();
  slider.fields().contactsMoved.clear();
}

void removeAllContacts(const tk::TapdeckView& slider) {
  for (const tk::View& view : slider.subviews()) view.removeFromSuperview();
  slider.setContentOffset({0, 0});
}

void setSliderVisible(const tk::TapdeckView& slider, bool visible, float position) {
  if (visible) {
    // Enabling scrolling also marks the fan-out as closed, so the next tap opens one.
    auto show = [&slider, position] {
      slider.setCenter({slider.center().x, static_cast<double>(position)});
      slider.setScrollEnabled(true);
    };
    tk::View::animateWithDuration(0.4, tk::borrow(show));
    return;
  }
  // Leaves the scrolling flag as it is; only showing the slider resets it.
  auto hide = [&slider] { slider.setCenter({slider.center().x, -80}); };
  tk::View::animateWithDuration(0.3, tk::borrow(hide));
}

double screenExtent(const tk::TapdeckView& slider) {
  tk::Rect bounds = tk::mainScreenBounds();
  return slider.fields().actualOrientation >= 3 ? bounds.height() : bounds.width();
}

}  // namespace tapdeck
