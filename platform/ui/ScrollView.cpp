/*
 * Scrolls by moving the view's bounds origin, then messages the delegate, which therefore already
 * reads the new offset.
 */
#include "ui/ScrollView.h"

#include "runtime/Runtime.h"

namespace ui {

rt::Class* ScrollView::staticClass() {
  static rt::Class* cls = rt::registerClass("UIScrollView", View::staticClass());
  return cls;
}

void ScrollView::setContentOffset(const foundation::Point& offset) {
  // An unchanged offset sends no message, so a delegate that sets the same offset again does not
  // recurse.
  if (offset == contentOffset()) return;
  setBoundsOrigin(offset);
  rt::Id listener = delegate();
  static rt::SEL didScroll = rt::sel_registerName("scrollViewDidScroll:");
  if (listener && rt::class_respondsToSelector(rt::object_getClass(listener.get()), didScroll)) {
    rt::msgSend<void, rt::Object*>(listener.get(), didScroll, this);
  }
}

// True means scrolling was allowed, even if the offset was already there.
bool ScrollView::userScrollTo(const foundation::Point& offset) {
  if (!scrollEnabled_) return false;
  setContentOffset(offset);
  return true;
}

}  // namespace ui
