/*
 * Turns the target of a row tap (a contact's tag or name, an option's position or action) into a
 * window point, or into a message saying why there is none. Each lookup starts the host, fetches
 * the slider afresh and reads its live views, so nothing is kept between taps and scrolling or
 * animation since the last one is taken into account. Contacts are gathered by walking the
 * slider's cells, while options come from the runtime probe. No touch is sent here: ScenarioEngine
 * checks the error and then taps the point.
 */
#include "tools/sim/engine/RowTargets.h"


#include "host/ExtensionProbe.h"
#include "libs/contacts/NameNormalisation.h"
#include "tools/sim/check/ValueComparison.h"
#include "tools/sim/support/NumberText.h"
#include "ui/Label.h"

namespace sim {

namespace {

std::string jsonQuoted(const std::string& text) { return check::shortJson(nlohmann::json(text)); }

// The point stays default-constructed, so callers must test `error` before using it.
RowTarget failed(std::string message) { return {{}, std::move(message)}; }

// A contact of the row: its avatar button and the name shown under it.
struct RowContact {
  ui::ViewPtr button;
  // Empty when the cell has no label; such a contact can be reached only by its tag.
  std::optional<std::string> name;
};

// Looks only at the direct subviews of each cell, and the first match of each kind wins. A cell
// without an avatar button is left out, even if it has a label.
std::vector<RowContact> contactsOf(const ui::ScrollView& slider) {
  std::vector<RowContact> contacts;
  for (const ui::ViewPtr& cell : slider.subviewList()) {
    RowContact contact;
    for (const ui::ViewPtr& view : cell->subviewList()) {
      if (!contact.button && probe::respondsTo(view.get(), "getPhoneNumber")) contact.button = view;
      if (const auto* label = dynamic_cast<const ui::Label*>(view.get()); label && !contact.name) contact.name = label->text();
    }
    if (contact.button) contacts.push_back(std::move(contact));
  }
  return contacts;
}

// Only the centre counts: an avatar partly cut off by the window's edge is still on-screen while
// its centre is inside.
bool onScreen(HostSession& session, const RowContact& contact) {
  return session.host().window().bounds().contains(probe::windowCenter(*contact.button));
}

// The row's names, each marked when it is off-screen (scrolled or moved out of sight).
std::string namesShown(HostSession& session, const std::vector<RowContact>& contacts) {
  if (contacts.empty()) return "no contacts shown";
  std::string text = "contacts shown: ";
  for (std::size_t i = 0; i < contacts.size(); ++i) {
    text += i ? ", " : "";
    // The tag stands in only for a missing name, as in `contacts shown: "Ann", (no name) tag 3
    // (off-screen)`.
    text += contacts[i].name ? jsonQuoted(*contacts[i].name) : "(no name) tag " + std::to_string(contacts[i].button->tag());
    if (!onScreen(session, contacts[i])) text += " (off-screen)";
  }
  return text;
}

// call, message or mail, from the action an option button sends.
std::string optionAction(const ui::Button& button) {
  for (const ui::Control::TargetAction& action : button.actions()) {
    // A string_view must not be built from a null pointer, so a missing selector name becomes
    // empty text and matches nothing.
    std::string_view name = rt::sel_getName(action.action) ? rt::sel_getName(action.action) : "";
    if (name == "callViaPhoneNow" || name == "callViaFaceTimeNow") return "call";
    if (name == "sendMessageToContactNow") return "message";
    if (name == "sendMailToContactNow") return "mail";
  }
  return "unknown";
}

// The avatar's centre, which must lie in the window: a contact moved or scrolled out of sight is an
// error rather than a touch that hits nothing.
RowTarget contactCentre(HostSession& session, const RowContact& contact) {
  foundation::Point centre = probe::windowCenter(*contact.button);
  if (!session.host().window().bounds().contains(centre)) {
    std::string tag = "tag " + std::to_string(contact.button->tag());
    return failed("contact " + (contact.name ? jsonQuoted(*contact.name) + " (" + tag + ")" : tag) +
                  " is off-screen: its centre is at " + numberText(centre.x) + " " + numberText(centre.y) + " (scroll first)");
  }
  return {centre, std::nullopt};
}

// Starting the host here lets a tap be the first line of a scenario that needs the row. The result
// is null when there is no slider, which callers must check.
std::shared_ptr<ui::ScrollView> startedSlider(HostSession& session) {
  session.host().start();
  return probe::slider(session.host());
}

}  // namespace

std::string RowTargets::noSlider(HostSession& session) {
  for (const host::LoadedLibrary& library : session.host().libraries()) {
    if (library.loaded) return "there is no slider";
  }
  return "there is no slider: no extension library was loaded";
}

RowTarget RowTargets::contactTagged(HostSession& session, long tag) {
  auto slider = startedSlider(session);
  if (!slider) return failed(noSlider(session));
  for (const RowContact& contact : contactsOf(*slider)) {
    if (contact.button->tag() == tag) return contactCentre(session, contact);
  }
  return failed("no contact with tag " + std::to_string(tag) + " in the slider");
}

RowTarget RowTargets::contactNamed(HostSession& session, const std::string& name) {
  auto slider = startedSlider(session);
  if (!slider) return failed(noSlider(session));
  std::vector<RowContact> contacts = contactsOf(*slider);
  // Names compare in one Unicode form: the same letters typed composed or decomposed are the same name.
  const std::string wanted = contacts::nfc(name);
  // These point into `contacts`, which must stay unchanged while they are used.
  std::vector<const RowContact*> named;
  for (const RowContact& contact : contacts) {
    if (contact.name && contacts::nfc(*contact.name) == wanted) named.push_back(&contact);
  }
  if (named.empty()) return failed("no contact named " + jsonQuoted(name) + " (" + namesShown(session, contacts) + ")");
  // Off-screen contacts count as duplicates too, since visibility is checked only once a single
  // match is left. Two named "Ann" give `2 contacts named "Ann" (tags 2, 5)`.
  if (named.size() > 1) {
    std::string tags;
    for (const RowContact* contact : named) tags += (tags.empty() ? "" : ", ") + std::to_string(contact->button->tag());
    return failed(std::to_string(named.size()) + " contacts named " + jsonQuoted(name) + " (tags " + tags +
                  "): tap one by its tag (" + namesShown(session, contacts) + ")");
  }
  return contactCentre(session, *named.front());
}

RowTarget RowTargets::option(HostSession& session, long number) {
  auto slider = startedSlider(session);
  if (!slider) return failed(noSlider(session));
  auto options = probe::contactOptionButtons(slider.get());
  // The lower bound is tested first, so a negative number is never cast to a huge unsigned one.
  // With 3 options, 0 and 4 both fail and 3 picks index 2.
  if (number < 1 || static_cast<std::size_t>(number) > options.size()) {
    return failed("no option " + std::to_string(number) + " (" + std::to_string(options.size()) + " shown)");
  }
  return {probe::windowCenter(*options[static_cast<std::size_t>(number - 1)]), std::nullopt};
}

RowTarget RowTargets::optionFor(HostSession& session, const std::string& action) {
  auto slider = startedSlider(session);
  if (!slider) return failed(noSlider(session));
  // Options still fading out after a collapse are in the list too, at alpha 0; the newest shown wins.
  std::shared_ptr<ui::Button> chosen;
  std::string shown;
  for (const auto& option : probe::contactOptionButtons(slider.get())) {
    if (option->alpha() < 0.01 || option->superview() != slider) continue;
    std::string kind = optionAction(*option);
    shown += (shown.empty() ? "" : ", ") + kind;
    // No break: a later match replaces an earlier one, and `shown` still collects every kind for
    // the message, such as `no mail option shown (shown: call, message)`.
    if (kind == action) chosen = option;
  }
  if (!chosen) {
    return failed("no " + action + " option shown (" + (shown.empty() ? "no options shown" : "shown: " + shown) + ")");
  }
  return {probe::windowCenter(*chosen), std::nullopt};
}

}  // namespace sim
