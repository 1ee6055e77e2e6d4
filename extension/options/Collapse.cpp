// Folding a fan-out back: options fly home fading out, moved contacts return, and a one-shot timer
// removes the options shortly after.
#include "switcher/TapdeckView.h"
#include "toolkit/Toolkit.h"

namespace tapdeck {

void compressOptionsForContact(const tk::TapdeckView& slider, const tk::ContactButton& contact) {
  tk::SliderFields& fields = slider.fields();
  tk::View cell = contact.superview();
  tk::ContactView contactCell = tk::ContactView::cast(cell);
  const tk::Point home = contactCell.getOldPosition();

  for (const tk::Button& button : fields.contactOptionButtons) animateView(button, home, 0);

  fields.animationTimer = tk::Timer::scheduledTimerWithTimeInterval(
      0.15, slider, tk::sel_registerName("allContactsOptionsAnimationsDidEnd"), false);

  // Only views of the tapped contact's own class are asked for a resting place; others stay put.
  tk::Class cellClass = tk::object_getClass(cell);
  for (const tk::View& view : fields.contactsMoved) {
    tk::ContactView moved = tk::ContactView::cast(view);
    if (moved && tk::isKindOfClass(view, cellClass)) animateView(view, moved.getOldPosition(), 1);
  }
  fields.contactsMoved.clear();
  slider.setScrollEnabled(true);
}

void allContactsOptionsAnimationsDidEnd(const tk::TapdeckView& slider) {
  tk::SliderFields& fields = slider.fields();
  for (const tk::Button& button : fields.contactOptionButtons) button.removeFromSuperview();
  fields.contactOptionButtons.clear();
}

}  // namespace tapdeck
