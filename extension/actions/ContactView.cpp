/*
 * Registers the cell as a runtime class under ui::View, with its resting position readable through
 * a selector.
 */
#include "actions/ContactView.h"

#include "toolkit/standin/LegacyToolkit.h"

namespace tapdeck {

namespace {

foundation::Point oldPositionOf(rt::Object* self, rt::SEL) {
  return static_cast<ContactView*>(self)->getOldPosition();
}

}  // namespace

rt::Class* ContactView::staticClass() {
  // Registration runs on the first call; later calls return the same class.
  static rt::Class* cls = [] {
    rt::Class* c = rt::registerClass("ContactView", ui::View::staticClass());
    rt::class_addMethod<foundation::Point>(c, sel("getOldPosition"), &oldPositionOf);
    return c;
  }();
  return cls;
}

}  // namespace tapdeck
