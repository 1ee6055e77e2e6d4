#pragma once

#include "foundation/Geometry.h"
#include "foundation/Value.h"
#include "ui/Button.h"

namespace tk::standin {

// The stand-in's ContactButton: a button of the runtime class "ContactButton" keeping the favourite's
// record; its setters and getters are also methods of the class.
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

}  // namespace tk::standin
