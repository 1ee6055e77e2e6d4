#include "actions/ContactButton.h"

#include "toolkit/standin/LegacyToolkit.h"

namespace tapdeck {

namespace {

foundation::ValuePtr phoneNumberOf(rt::Object* self, rt::SEL) {
  return static_cast<ContactButton*>(self)->getPhoneNumber();
}
foundation::ValuePtr kindOf(rt::Object* self, rt::SEL) { return static_cast<ContactButton*>(self)->getKindOfCall(); }
foundation::ValuePtr mailOf(rt::Object* self, rt::SEL) { return static_cast<ContactButton*>(self)->getMailAdress(); }

}  // namespace

rt::Class* ContactButton::staticClass() {
  static rt::Class* cls = [] {
    rt::Class* c = rt::registerClass("ContactButton", ui::Button::staticClass());
    rt::class_addMethod<foundation::ValuePtr>(c, sel("getPhoneNumber"), &phoneNumberOf);
    rt::class_addMethod<foundation::ValuePtr>(c, sel("getKindOfCall"), &kindOf);
    rt::class_addMethod<foundation::ValuePtr>(c, sel("getMailAdress"), &mailOf);
    return c;
  }();
  return cls;
}

std::int32_t kindNumber(const foundation::ValuePtr& kind) {
  if (!kind) return 0;
  return foundation::textIntValue(kind->description());
}

}  // namespace tapdeck
