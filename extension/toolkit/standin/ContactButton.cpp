#include "toolkit/standin/ContactButton.h"

#include "runtime/Runtime.h"
#include "toolkit/TapdeckClasses.h"
#include "toolkit/standin/Bridge.h"

namespace tk::standin {

namespace {

// Method bodies for the runtime. The cast is unchecked and relies on the method being called on
// instances of the class it was added to.
foundation::ValuePtr phoneNumberOf(rt::Object* self, rt::SEL) {
  return static_cast<ContactButton*>(self)->getPhoneNumber();
}
foundation::ValuePtr kindOf(rt::Object* self, rt::SEL) { return static_cast<ContactButton*>(self)->getKindOfCall(); }
foundation::ValuePtr mailOf(rt::Object* self, rt::SEL) { return static_cast<ContactButton*>(self)->getMailAdress(); }

ContactButton* button(const tk::ContactButton& b) { return raw<ContactButton>(b); }

}  // namespace

rt::Class* ContactButton::staticClass() {
  // The static's initialiser runs once, so the class is registered a single time however often
  // this is called.
  static rt::Class* cls = [] {
    rt::Class* c = rt::registerClass("ContactButton", ui::Button::staticClass());
    // The method is found by this string, so its spelling must match that of the senders.
    rt::class_addMethod<foundation::ValuePtr>(c, rt::sel_registerName("getPhoneNumber"), &phoneNumberOf);
    rt::class_addMethod<foundation::ValuePtr>(c, rt::sel_registerName("getKindOfCall"), &kindOf);
    rt::class_addMethod<foundation::ValuePtr>(c, rt::sel_registerName("getMailAdress"), &mailOf);
    return c;
  }();
  return cls;
}

}  // namespace tk::standin

namespace tk {

ContactButton ContactButton::initWithFrame(const Rect& frame) {
  return standin::wrap<ContactButton>(
      rt::make<standin::ContactButton>(foundation::Rect(frame.x(), frame.y(), frame.width(), frame.height())));
}

ContactButton ContactButton::cast(const Object& object) {
  // On a match the result is another reference to the same button, not a new one.
  return rt::is<standin::ContactButton>(standin::raw<rt::Object>(object)) ? ContactButton(Ref(object))
                                                                          : ContactButton();
}

// Const covers the handle alone; the button changes. The button shares ownership of the value, so
// it outlives the caller's reference. An empty Value is stored as null and read back as empty.
void ContactButton::setPhoneNumber(const Value& number) const {
  standin::button(*this)->setPhoneNumber(standin::shared<const foundation::Value>(number));
}
void ContactButton::setKindOfCall(const Value& kind) const {
  standin::button(*this)->setKindOfCall(standin::shared<const foundation::Value>(kind));
}
void ContactButton::setMailAdress(const Value& mail) const {
  standin::button(*this)->setMailAdress(standin::shared<const foundation::Value>(mail));
}
Value ContactButton::getPhoneNumber() const { return standin::wrap<Value>(standin::button(*this)->getPhoneNumber()); }
Value ContactButton::getKindOfCall() const { return standin::wrap<Value>(standin::button(*this)->getKindOfCall()); }
Value ContactButton::getMailAdress() const { return standin::wrap<Value>(standin::button(*this)->getMailAdress()); }

}  // namespace tk
