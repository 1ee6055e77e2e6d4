// The option buttons of a tapped contact, fanned out into evenly spaced slots to its right.
#include "actions/ContactButton.h"
#include "base/Numbers.h"
#include "switcher/TapdeckView.h"
#include "toolkit/Toolkit.h"

namespace tapdeck {

namespace {

// One option's constants: the icon file, the name of the selector the button sends to the slider,
// and the word spoken for it.
struct OptionKind {
  const char* imagePath;
  const char* action;
  // What a screen reader says before the contact's name.
  const char* spokenAction;
};

// The first option's: a phone call below kind 1, FaceTime video at 1, FaceTime audio above.
OptionKind callOption(int32_t kind) {
  if (kind < 1) return {tk::kPhoneImagePath, "callViaPhoneNow", "Call"};
  return {tk::kFaceTimeImagePath, "callViaFaceTimeNow", kind == 1 ? "FaceTime" : "FaceTime Audio"};
}

tk::Text spokenOption(const char* action, const tk::Text& name) {
  if (name.empty()) return tk::Text(action);
  tk::Text spoken = tk::TextView(action) + " ";
  spoken += name;
  return spoken;
}

}  // namespace

void expandOptionForContact(const tk::TapdeckView& slider, const tk::ContactButton& contact) {
  tk::SliderFields& fields = slider.fields();
  fields.animationTimer.invalidate();
  const int32_t kind = kindNumber(contact.getKindOfCall());
  tk::View cell = contact.superview();

  OptionKind kinds[3];
  size_t kindCount = 0;
  kinds[kindCount++] = callOption(kind);
  kinds[kindCount++] = {tk::kMessageImagePath, "sendMessageToContactNow", "Message"};
  tk::Value mail = contact.getMailAdress();
  if (tk::count(mail) > 0) kinds[kindCount++] = {tk::kMailImagePath, "sendMailToContactNow", "Mail"};
  const tk::Text name = contact.accessibilityLabel().value_or(tk::Text());

  tk::Button created[3];
  for (size_t i = 0; i < kindCount; ++i) {
    const OptionKind& option = kinds[i];
    tk::Image image = tk::Image::imageWithContentsOfFile(option.imagePath);
    tk::Point origin = cell.center();
    tk::Button button = tk::Button::buttonWithFrame(tk::Rect(origin.x, origin.y, 27, 27));
    button.setImage(tk::move(image), tk::kControlStateNormal);
    button.addTarget(slider, tk::sel_registerName(option.action), tk::kControlEventTouchUpInside);
    button.setIsAccessibilityElement(true);
    button.setAccessibilityLabel(spokenOption(option.spokenAction, name));
    fields.contactOptionButtons.push_back(button);
    slider.addSubview(button);
    created[i] = button;
  }

  fields.contactParent = contact;

  const auto n = static_cast<int32_t>(kindCount);
  const double buttonWidth = contact.frame().width();
  const int32_t slot = tk::div32(tk::trunc32(screenExtent(slider) - buttonWidth), n);
  const double cellWidth = cell.frame().width();
  const int32_t base = tk::trunc32(slider.contentOffset().x + cellWidth);
  for (size_t i = 0; i < kindCount; ++i) created[i].setAlpha(0);
  const int32_t half = tk::div32(slot, 2);
  for (int32_t m = 1; m <= n; ++m) {
    int32_t x = tk::wrapSub32(tk::wrapAdd32(base, tk::wrapMul32(m, slot)), half);
    animateView(created[m - 1], {static_cast<double>(x), cell.center().y}, 1);
  }
}

}  // namespace tapdeck
