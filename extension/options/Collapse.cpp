// Folding a fan-out back: options fly home fading out, moved contacts return, and a one-shot timer
// removes the options shortly after.
#include "actions/ContactButton.h"
#include "actions/ContactView.h"
#include "switcher/TapdeckView.h"
#include "toolkit/standin/LegacyToolkit.h"

namespace tapdeck {

void TapdeckView::compressOptionsForContact(ContactButton* contact) {
  ui::ViewPtr cell = contact ? contact->superview() : nullptr;
  auto contactCell = rt::as_if<ContactView>(std::static_pointer_cast<rt::Object>(cell));
  const foundation::Point home = contactCell ? contactCell->getOldPosition() : foundation::Point();

  for (const auto& button : contactOptionButtons_) animateView(button.get(), home, 0);

  animationTimer_ = foundation::Timer::scheduledTimer(0.15, rt::ref(this), sel("allContactsOptionsAnimationsDidEnd"),
                                                      nullptr, false);

  // Only views of the tapped contact's own class are asked for a resting place; others stay put.
  rt::Class* cellClass = rt::object_getClass(cell.get());
  for (const ui::ViewPtr& view : contactsMoved_) {
    auto moved = rt::as_if<ContactView>(std::static_pointer_cast<rt::Object>(view));
    if (moved && view->isKindOfClass(cellClass)) animateView(view.get(), moved->getOldPosition(), 1);
  }
  contactsMoved_.clear();
  setScrollEnabled(true);
}

void TapdeckView::allContactsOptionsAnimationsDidEnd() {
  for (const auto& button : contactOptionButtons_) button->removeFromSuperview();
  contactOptionButtons_.clear();
}

}  // namespace tapdeck
