// A tap on an avatar: opens a fan-out (moving the contact to the left edge of the visible row and its
// visible neighbours out of view) or, while one is open, folds it back.
#include "actions/ContactButton.h"
#include "base/Numbers.h"
#include "options/MovesAside.h"
#include "switcher/TapdeckView.h"
#include "toolkit/Toolkit.h"

namespace tapdeck {

using tk::trunc32;

void contactButtonPressed(const tk::TapdeckView& slider, const tk::ContactButton& sender) {
  if (!slider.isScrollEnabled()) {
    compressOptionsForContact(slider, sender);
    return;
  }
  slider.setScrollEnabled(false);

  const tk::Rect cellFrame = sender.superview().frame();
  // The moves only read the list (the options are added after them), so no snapshot is needed.
  auto widthAt = [&slider](size_t index) { return slider.subviewAtIndex(index).frame().width(); };
  TappedRow row;
  row.tappedIndex = sender.tag();
  row.cellLeft = trunc32(cellFrame.x());
  row.cellWidth = cellFrame.width();
  row.contentOffset = slider.contentOffset().x;
  row.screenExtent = trunc32(screenExtent(slider));
  row.subviewCount = slider.subviewCount();
  row.widthAt = widthAt;

  tk::SliderFields& fields = slider.fields();
  for (const ContactMove& move : movesAside(row)) {
    const tk::View view = slider.subviewAtIndex(move.index);
    animateView(view, {move.centerX, view.center().y}, 1);
    fields.contactsMoved.push_back(view);
  }
  expandOptionForContact(slider, sender);
}

void animateView(const tk::View& view, const tk::Point& point, int32_t alpha) {
  if (!view) return;
  auto change = [&view, point, alpha] {
    view.setCenter(point);
    view.setAlpha(static_cast<double>(alpha));
  };
  tk::View::animateWithDuration(0.6, 0, 0.8, 1.0, 0, tk::borrow(change));
}

}  // namespace tapdeck
