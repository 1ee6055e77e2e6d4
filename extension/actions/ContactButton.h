#pragma once

#include "foundation/Geometry.h"
#include "foundation/Value.h"
#include "ui/Button.h"

namespace tapdeck {

// The avatar of one favourite, and the record of what can be done with it: the number as the
// favourites file stores it, the favourite's kind (unconverted) and the person's e-mail addresses by
// label. The setters keep the very value given; the getters hand it out; all start absent.
class ContactButton : public ui::Button {
 public:
  static rt::Class* staticClass();

  using ui::Button::Button;

  void setPhoneNumber(foundation::ValuePtr number) { phoneNumber_ = std::move(number); }
  void setKindOfCall(foundation::ValuePtr kind) { kind_ = std::move(kind); }
  void setMailAdress(foundation::ValuePtr mail) { mailAdress_ = std::move(mail); }
  const foundation::ValuePtr& getPhoneNumber() const { return phoneNumber_; }
  const foundation::ValuePtr& getKindOfCall() const { return kind_; }
  const foundation::ValuePtr& getMailAdress() const { return mailAdress_; }

 private:
  foundation::ValuePtr phoneNumber_;
  foundation::ValuePtr kind_;
  foundation::ValuePtr mailAdress_;
  foundation::Point oldPosition_;  // never read or written
};

// The kind number of a kind: the leading integer of its "%@" text form, 0 when there is none (an
// absent kind included). Below 1 a phone call, 1 a FaceTime video call, 2 or more FaceTime audio.
std::int32_t kindNumber(const foundation::ValuePtr& kind);

}  // namespace tapdeck
