#include "toolkit/uikit/Bridge.h"
#include "toolkit/uikit/TapdeckClasses.h"

// The record of one favourite: the setters keep the very object given.
@implementation ContactButton {
  id _phoneNumber;
  id _kindOfCall;
  id _mailAdress;
}

- (void)setPhoneNumber:(id)number {
  _phoneNumber = number;
}
- (void)setKindOfCall:(id)kind {
  _kindOfCall = kind;
}
- (void)setMailAdress:(id)mail {
  _mailAdress = mail;
}
- (id)getPhoneNumber {
  return _phoneNumber;
}
- (id)getKindOfCall {
  return _kindOfCall;
}
- (id)getMailAdress {
  return _mailAdress;
}

@end

namespace {

// Outside namespace tk, where ContactButton names the Objective-C class rather than the handle.
ContactButton* newContactButton(CGRect frame) { return [[ContactButton alloc] initWithFrame:frame]; }
bool isContactButton(id object) { return [object isKindOfClass:[ContactButton class]]; }
ContactButton* button(const tk::Ref& ref) { return tk::uikit::object<ContactButton>(ref); }

}  // namespace

namespace tk {

using uikit::counted;

ContactButton uikit::contactButton(::ContactButton* button) { return ContactButton(counted(button)); }

ContactButton ContactButton::initWithFrame(const Rect& frame) {
  return ContactButton(counted(newContactButton(uikit::cgRect(frame))));
}

ContactButton ContactButton::cast(const Object& object) {
  return isContactButton(uikit::object(object)) ? ContactButton(object) : ContactButton();
}

void ContactButton::setPhoneNumber(Value number) const { [button(*this) setPhoneNumber:uikit::object(number)]; }
void ContactButton::setKindOfCall(Value kind) const { [button(*this) setKindOfCall:uikit::object(kind)]; }
void ContactButton::setMailAdress(Value mail) const { [button(*this) setMailAdress:uikit::object(mail)]; }
Value ContactButton::getPhoneNumber() const { return Value(counted([button(*this) getPhoneNumber])); }
Value ContactButton::getKindOfCall() const { return Value(counted([button(*this) getKindOfCall])); }
Value ContactButton::getMailAdress() const { return Value(counted([button(*this) getMailAdress])); }

}  // namespace tk
