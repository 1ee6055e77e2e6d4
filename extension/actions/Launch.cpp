// The option buttons' actions: each opens one URL for the current contact.
#include "actions/ContactButton.h"
#include "switcher/TapdeckView.h"
#include "toolkit/Toolkit.h"

namespace tapdeck {

// With no current contact or no number there is nobody to call: nothing is opened.
void callViaFaceTimeNow(const tk::TapdeckView& slider) {
  int32_t kind = kindNumber(slider.fields().contactParent.getKindOfCall());
  tk::Optional<tk::Text> number = adjustPhoneNumber(slider);
  if (!number) return;
  tk::openURLWithString((kind == 1 ? "facetime://" : "facetime-audio://") + *number);
}

void callViaPhoneNow(const tk::TapdeckView& slider) {
  tk::Optional<tk::Text> number = adjustPhoneNumber(slider);
  if (!number) return;
  tk::openURLWithString("tel://" + *number);
}

void sendMessageToContactNow(const tk::TapdeckView& slider) {
  tk::Optional<tk::Text> number = adjustPhoneNumber(slider);
  if (!number) return;
  tk::openURLWithString("sms://" + *number);
}

// Mails the address under the first of the mail dictionary's labels in their sorted order; nothing
// without one.
void sendMailToContactNow(const tk::TapdeckView& slider) {
  const tk::ContactButton& contact = slider.fields().contactParent;
  tk::Value mail = contact.getMailAdress();
  tk::Vector<tk::Text> labels = tk::sortedKeys(mail);
  if (labels.empty()) return;
  tk::Value address = tk::objectForKey(mail, labels[0]);
  if (!address) return;
  tk::openURLWithString("mailto://" + (tk::isString(address) ? tk::UTF8String(address) : tk::description(address)));
}

}  // namespace tapdeck
