// The option buttons' actions: each opens one URL for the current contact.
#include "actions/ContactButton.h"
#include "switcher/TapdeckView.h"
#include "toolkit/standin/LegacyToolkit.h"

namespace tapdeck {

// With no current contact or no number there is nobody to call: nothing is opened.
void TapdeckView::callViaFaceTimeNow() {
  std::int32_t kind = kindNumber(contactParent_ ? contactParent_->getKindOfCall() : nullptr);
  std::optional<std::string> number = adjustPhoneNumber();
  if (!number) return;
  openURLText((kind == 1 ? "facetime://" : "facetime-audio://") + *number);
}

void TapdeckView::callViaPhoneNow() {
  std::optional<std::string> number = adjustPhoneNumber();
  if (!number) return;
  openURLText("tel://" + *number);
}

void TapdeckView::sendMessageToContactNow() {
  std::optional<std::string> number = adjustPhoneNumber();
  if (!number) return;
  openURLText("sms://" + *number);
}

// Mails the address under the first label of the mail dictionary's key list; nothing without one.
void TapdeckView::sendMailToContactNow() {
  if (!contactParent_) return;
  const foundation::ValuePtr& mail = contactParent_->getMailAdress();
  const foundation::DictionaryEntries* entries = mail ? mail->asDictionary() : nullptr;
  if (!entries || entries->empty()) return;
  const foundation::ValuePtr& address = entries->begin()->second;
  if (!address) return;
  const std::string* text = address->asString();
  openURLText("mailto://" + (text ? *text : address->description()));
}

}  // namespace tapdeck
