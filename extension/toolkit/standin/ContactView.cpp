#include "toolkit/standin/ContactView.h"

#include "runtime/Runtime.h"
#include "toolkit/TapdeckClasses.h"
#include "toolkit/standin/Bridge.h"

namespace tk::standin {

namespace {

foundation::Point oldPositionOf(rt::Object* self, rt::SEL) {
  return static_cast<ContactView*>(self)->getOldPosition();
}

}  // namespace

rt::Class* ContactView::staticClass() {
  static rt::Class* cls = [] {
    // Asking for the superclass here also makes sure it exists before the subclass is registered.
    rt::Class* c = rt::registerClass("ContactView", ui::View::staticClass());
    rt::class_addMethod<foundation::Point>(c, rt::sel_registerName("getOldPosition"), &oldPositionOf);
    return c;
  }();
  return cls;
}

}  // namespace tk::standin

namespace tk {

ContactView ContactView::initWithFrame(const Rect& frame) {
  return standin::wrap<ContactView>(
      rt::make<standin::ContactView>(foundation::Rect(frame.x(), frame.y(), frame.width(), frame.height())));
}

ContactView ContactView::cast(const Object& object) {
  return rt::is<standin::ContactView>(standin::raw<rt::Object>(object)) ? ContactView(Ref(object)) : ContactView();
}

// Only records the point; the view's frame and centre stay where they are. The handle must hold a
// view.
void ContactView::setPosition(const Point& position) const {
  standin::raw<standin::ContactView>(*this)->setPosition({position.x, position.y});
}

Point ContactView::getOldPosition() const {
  foundation::Point position = standin::raw<standin::ContactView>(*this)->getOldPosition();
  return {position.x, position.y};
}

}  // namespace tk
