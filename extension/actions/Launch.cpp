// The option buttons' actions: each opens one URL for the current contact.
#include "actions/ContactButton.h"
#include "switcher/TapdeckView.h"
#include "toolkit/Toolkit.h"

namespace tapdeck {

// With no current contact or no number there is nobody to call: nothing is opened.
void callViaFaceTimeNow(const tk::TapdeckView& slider) {
  const tk::ContactButton& contact = slider.fields().contactParent;
  int32_t kind = kindNumber(contact ? contact.getKindOfCall() : tk::Value());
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

// Mails the address under the first label of the mail dictionary's key list; nothing without one.
void sendMailToContactNow(const tk::TapdeckView& slider) {
  const tk::ContactButton& contact = slider.fields().contactParent;
  if (!contact) return;
  tk::Value mail = contact.getMailAdress();
  tk::Value labels = tk::allKeys(mail);
  if (tk::count(labels) == 0) return;
  tk::Value address = tk::objectForKey(mail, tk::objectAtIndex(labels, 0));
  if (!address) return;
  tk::openURLWithString("mailto://" + (tk::isString(address) ? tk::UTF8String(address) : tk::description(address)));
}

}  // namespace tapdeck
