#include "toolkit/standin/ContactButton.h"

#include "runtime/Runtime.h"
#include "toolkit/TapdeckClasses.h"
#include "toolkit/standin/Bridge.h"

namespace tk::standin {

namespace {

foundation::ValuePtr phoneNumberOf(rt::Object* self, rt::SEL) {
  return static_cast<ContactButton*>(self)->getPhoneNumber();
}
foundation::ValuePtr kindOf(rt::Object* self, rt::SEL) { return static_cast<ContactButton*>(self)->getKindOfCall(); }
foundation::ValuePtr mailOf(rt::Object* self, rt::SEL) { return static_cast<ContactButton*>(self)->getMailAdress(); }
void setPhoneNumberOf(rt::Object* self, rt::SEL, foundation::ValuePtr number) {
  static_cast<ContactButton*>(self)->setPhoneNumber(std::move(number));
}
void setKindOf(rt::Object* self, rt::SEL, foundation::ValuePtr kind) {
  static_cast<ContactButton*>(self)->setKindOfCall(std::move(kind));
}
void setMailOf(rt::Object* self, rt::SEL, foundation::ValuePtr mail) {
  static_cast<ContactButton*>(self)->setMailAdress(std::move(mail));
}

ContactButton* button(const tk::ContactButton& b) { return raw<ContactButton>(b); }

}  // namespace

// Registers the class and its six methods once, on the first call; later calls return the stored
// pointer.
rt::Class* ContactButton::staticClass() {
  static rt::Class* cls = [] {
    rt::Class* c = rt::registerClass("ContactButton", ui::Button::staticClass());
    rt::class_addMethod<foundation::ValuePtr>(c, rt::sel_registerName("getPhoneNumber"), &phoneNumberOf);
    rt::class_addMethod<foundation::ValuePtr>(c, rt::sel_registerName("getKindOfCall"), &kindOf);
    rt::class_addMethod<foundation::ValuePtr>(c, rt::sel_registerName("getMailAdress"), &mailOf);
    rt::class_addMethod<void, foundation::ValuePtr>(c, rt::sel_registerName("setPhoneNumber:"), &setPhoneNumberOf);
    rt::class_addMethod<void, foundation::ValuePtr>(c, rt::sel_registerName("setKindOfCall:"), &setKindOf);
    rt::class_addMethod<void, foundation::ValuePtr>(c, rt::sel_registerName("setMailAdress:"), &setMailOf);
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
  return rt::is<standin::ContactButton>(standin::raw<rt::Object>(object)) ? ContactButton(Ref(object))
                                                                          : ContactButton();
}

void ContactButton::setPhoneNumber(Value number) const {
  // take moves the value out of its keeper when this was the last reference and shares it
  // otherwise. An empty Value becomes null, so passing nothing clears the field.
  if (auto* b = standin::button(*this)) b->setPhoneNumber(standin::take<const foundation::Value>(std::move(number)));
}
void ContactButton::setKindOfCall(Value kind) const {
  if (auto* b = standin::button(*this)) b->setKindOfCall(standin::take<const foundation::Value>(std::move(kind)));
}
void ContactButton::setMailAdress(Value mail) const {
  if (auto* b = standin::button(*this)) b->setMailAdress(standin::take<const foundation::Value>(std::move(mail)));
}
Value ContactButton::getPhoneNumber() const {
  auto* b = standin::button(*this);
  // wrap receives its own copy of the shared pointer, so the field stays set; a null field comes
  // back as an empty Value.
  return b ? standin::wrap<Value>(b->getPhoneNumber()) : Value();
}
Value ContactButton::getKindOfCall() const {
  auto* b = standin::button(*this);
  return b ? standin::wrap<Value>(b->getKindOfCall()) : Value();
}
Value ContactButton::getMailAdress() const {
  auto* b = standin::button(*this);
  return b ? standin::wrap<Value>(b->getMailAdress()) : Value();
}

}  // namespace tk
