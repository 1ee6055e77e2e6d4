// A tap on an avatar: opens a fan-out (moving the contact to the left edge of the visible row and its
// visible neighbours out of view) or, while one is open, folds it back.
#include "actions/ContactButton.h"
#include "switcher/TapdeckView.h"
#include "toolkit/Toolkit.h"

namespace tapdeck {

using foundation::trunc32;

void TapdeckView::contactButtonPressed(ContactButton* sender) {
  if (!isScrollEnabled()) {
    compressOptionsForContact(sender);
    return;
  }
  setScrollEnabled(false);

  ui::ViewPtr contact = sender ? sender->superview() : nullptr;
  const std::int64_t k = sender ? sender->tag() : 0;
  // The walks only read the list (the options are added after them), so no snapshot is needed.
  const auto& views = subviewList();
  const auto count = static_cast<std::int64_t>(views.size());
  const foundation::Rect contactFrame = contact ? contact->frame() : foundation::Rect();
  const std::int32_t x = trunc32(contactFrame.x());
  const double w = contactFrame.width();
  const std::int32_t extent = trunc32(screenExtent());

  // Leftward: the tapped contact to the left edge of the visible part, its visible left neighbours
  // lined up beyond it.
  std::int32_t limit = contentOffset().x >= 0.1 ? foundation::wrapAdd32(x, trunc32(w)) : x;
  std::int32_t p = trunc32(contentOffset().x);
  if (p <= limit) {
    for (std::int64_t i = 0; k - i >= 0 && k - i < count; ++i) {
      const ui::ViewPtr& view = views[static_cast<std::size_t>(k - i)];
      double width = view->frame().width();
      double targetX = contentOffset().x + width * 0.5 - static_cast<double>(i) * width;
      animateView(view.get(), {targetX, view->center().y}, 1);
      contactsMoved_.push_back(view);
      p = trunc32(static_cast<double>(p) + w);
      if (!(p <= limit && k - (i + 1) >= 0)) break;
    }
  }

  // Rightward: the visible right neighbours out of view to the right.
  std::int32_t q = trunc32(static_cast<double>(extent) + contentOffset().x);
  if (!(static_cast<double>(q) < static_cast<double>(x) + w)) {
    for (std::int64_t j = 1; k + j >= 0 && k + j < count; ++j) {
      const ui::ViewPtr& view = views[static_cast<std::size_t>(k + j)];
      double width = view->frame().width();
      double targetX = static_cast<double>(extent) + contentOffset().x + static_cast<double>(j) * width;
      animateView(view.get(), {targetX, view->center().y}, 1);
      contactsMoved_.push_back(view);
      q = trunc32(static_cast<double>(q) - w);
      if (!(static_cast<double>(q) >= static_cast<double>(x) + w)) break;
    }
  }

  expandOptionForContact(sender);
}

void TapdeckView::animateView(ui::View* view, const foundation::Point& point, std::int32_t alpha) {
  if (!view) return;
  auto moved = rt::ref(view);
  ui::View::animateWithDuration(
      0.6, 0, 0.8, 1.0, 0,
      [moved, point, alpha] {
        moved->setCenter(point);
        moved->setAlpha(static_cast<double>(alpha));
      },
      nullptr);
}

}  // namespace tapdeck
