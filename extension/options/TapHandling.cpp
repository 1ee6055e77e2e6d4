// A tap on an avatar: opens a fan-out (moving the contact to the left edge of the visible row and its
// visible neighbours out of view) or, while one is open, folds it back.
#include "actions/ContactButton.h"
#include "options/MovesAside.h"
#include "switcher/TapdeckView.h"
#include "toolkit/standin/LegacyToolkit.h"

namespace tapdeck {

using foundation::trunc32;

void TapdeckView::contactButtonPressed(ContactButton* sender) {
  if (!isScrollEnabled()) {
    compressOptionsForContact(sender);
    return;
  }
  setScrollEnabled(false);

  ui::ViewPtr cell = sender ? sender->superview() : nullptr;
  const foundation::Rect cellFrame = cell ? cell->frame() : foundation::Rect();
  // The moves only read the list (the options are added after them), so no snapshot is needed.
  const auto& views = subviewList();
  TappedRow row;
  row.tappedIndex = sender ? sender->tag() : 0;
  row.cellLeft = trunc32(cellFrame.x());
  row.cellWidth = cellFrame.width();
  row.contentOffset = contentOffset().x;
  row.screenExtent = trunc32(screenExtent());
  row.subviewCount = views.size();
  row.widthAt = [&views](std::size_t index) { return views[index]->frame().width(); };

  for (const ContactMove& move : movesAside(row)) {
    const ui::ViewPtr& view = views[move.index];
    animateView(view.get(), {move.centerX, view->center().y}, 1);
    contactsMoved_.push_back(view);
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
