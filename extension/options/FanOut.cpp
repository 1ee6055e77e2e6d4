// The option buttons of a tapped contact, fanned out into evenly spaced slots to its right.
#include "actions/ContactButton.h"
#include "switcher/TapdeckView.h"
#include "toolkit/standin/LegacyToolkit.h"

namespace tapdeck {

namespace {

struct OptionKind {
  const char* imagePath;
  const char* action;
  // What a screen reader says before the contact's name.
  const char* spokenAction;
};

// The first option's: a phone call below kind 1, FaceTime video at 1, FaceTime audio above.
OptionKind callOption(std::int32_t kind) {
  if (kind < 1) return {foundation::kPhoneImagePath, "callViaPhoneNow", "Call"};
  return {foundation::kFaceTimeImagePath, "callViaFaceTimeNow", kind == 1 ? "FaceTime" : "FaceTime Audio"};
}

std::string spokenOption(const char* action, const std::string& name) {
  return name.empty() ? std::string(action) : std::string(action) + ' ' + name;
}

}  // namespace

void TapdeckView::expandOptionForContact(ContactButton* contact) {
  if (animationTimer_) animationTimer_->invalidate();
  const std::int32_t kind = kindNumber(contact ? contact->getKindOfCall() : nullptr);
  ui::ViewPtr cell = contact ? contact->superview() : nullptr;
  auto cellCenter = [&cell] { return cell ? cell->center() : foundation::Point(); };

  std::vector<OptionKind> kinds;
  kinds.push_back(callOption(kind));
  kinds.push_back({foundation::kMessageImagePath, "sendMessageToContactNow", "Message"});
  const foundation::ValuePtr& mail = contact ? contact->getMailAdress() : nullptr;
  if (mail && mail->count() > 0)
    kinds.push_back({foundation::kMailImagePath, "sendMailToContactNow", "Mail"});
  const std::string name = contact ? contact->accessibilityLabel().value_or("") : "";

  auto self = rt::ref(this);
  std::vector<std::shared_ptr<ui::Button>> created;
  for (const OptionKind& option : kinds) {
    ui::ImagePtr image = ui::Image::imageWithContentsOfFile(option.imagePath);
    foundation::Point origin = cellCenter();
    auto button = rt::make<ui::Button>(foundation::Rect(origin.x, origin.y, 27, 27));
    button->setImage(image, ui::kControlStateNormal);
    button->addTarget(self, sel(option.action), ui::kControlEventTouchUpInside);
    button->setIsAccessibilityElement(true);
    button->setAccessibilityLabel(spokenOption(option.spokenAction, name));
    contactOptionButtons_.push_back(button);
    addSubview(button);
    created.push_back(button);
  }

  contactParent_ = rt::ref(contact);

  const auto n = static_cast<std::int32_t>(created.size());
  const double buttonWidth = contact ? contact->frame().width() : 0;
  const std::int32_t slot = foundation::div32(foundation::trunc32(screenExtent() - buttonWidth), n);
  const double cellWidth = cell ? cell->frame().width() : 0;
  const std::int32_t base = foundation::trunc32(contentOffset().x + cellWidth);
  for (const auto& button : created) button->setAlpha(0);
  const std::int32_t half = foundation::div32(slot, 2);
  for (std::int32_t m = 1; m <= n; ++m) {
    std::int32_t x = foundation::wrapSub32(foundation::wrapAdd32(base, foundation::wrapMul32(m, slot)), half);
    animateView(created[static_cast<std::size_t>(m - 1)].get(), {static_cast<double>(x), cellCenter().y}, 1);
  }
}

}  // namespace tapdeck
