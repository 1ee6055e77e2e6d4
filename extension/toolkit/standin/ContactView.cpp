#include "toolkit/standin/ContactView.h"

#include "runtime/Runtime.h"
#include "toolkit/TapdeckClasses.h"
#include "toolkit/standin/Bridge.h"

namespace tk::standin {

namespace {

foundation::Point oldPositionOf(rt::Object* self, rt::SEL) {
  return static_cast<ContactView*>(self)->getOldPosition();
}
void setPositionOf(rt::Object* self, rt::SEL, foundation::Point position) {
  static_cast<ContactView*>(self)->setPosition(position);
}

}  // namespace

rt::Class* ContactView::staticClass() {
  // The static initialiser runs once, so the class is registered and its two methods added a
  // single time, however often this is called.
  static rt::Class* cls = [] {
    rt::Class* c = rt::registerClass("ContactView", ui::View::staticClass());
    rt::class_addMethod<foundation::Point>(c, rt::sel_registerName("getOldPosition"), &oldPositionOf);
    rt::class_addMethod<void, foundation::Point>(c, rt::sel_registerName("setPosition:"), &setPositionOf);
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

void ContactView::setPosition(const Point& position) const {
  if (auto* cell = standin::raw<standin::ContactView>(*this)) cell->setPosition({position.x, position.y});
}

Point ContactView::getOldPosition() const {
  auto* cell = standin::raw<standin::ContactView>(*this);
  if (!cell) return {};
  foundation::Point position = cell->getOldPosition();
  return {position.x, position.y};
}

}  // namespace tk
