/*
 * Reduces a decoded card to the names, labelled e-mail addresses and single phone number used on
 * the device. map calls emailLabel for each address and favouriteNumber for the phones, which
 * passes the number it picks through numberOfTelUri. No state is kept between calls.
 */
#include "libs/contacts/PersonMapping.h"

#include <glib.h>

namespace contacts {

namespace {

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && g_ascii_strncasecmp(a.data(), b.data(), a.size()) == 0;
}

std::optional<std::string> nonEmpty(const std::string& text) {
  if (text.empty()) return std::nullopt;
  return text;
}

}  // namespace

Person PersonMapping::map(const vcard::Contact& contact) {
  Person person;
  // The formatted name steps in only when both parts are empty; a card with just a family name
  // keeps first unset.
  if (contact.givenName.empty() && contact.familyName.empty()) {
    person.first = nonEmpty(contact.formattedName);
  } else {
    person.first = nonEmpty(contact.givenName);
    person.last = nonEmpty(contact.familyName);
  }
  for (const vcard::Email& email : contact.emails) person.emails.emplace_back(emailLabel(email), email.address);
  person.favouriteNumber = favouriteNumber(contact.phones);
  person.formattedName = contact.formattedName;
  return person;
}

std::string PersonMapping::emailLabel(const vcard::Email& email) {
  if (email.customLabel) return *email.customLabel;
  // The card's order decides: types work, home give the work label.
  for (const std::string& type : email.types) {
    if (equalsIgnoringCase(type, "home")) return kHomeLabel;
    if (equalsIgnoringCase(type, "work")) return kWorkLabel;
  }
  return kOtherLabel;
}

std::optional<std::string> PersonMapping::favouriteNumber(const std::vector<vcard::Phone>& phones) {
  const vcard::Phone* chosen = nullptr;
  for (const vcard::Phone& phone : phones) {
    if (phone.preference == 0) continue;
    // Preference 0 means none was stated. The strict comparison keeps the earlier phone on a tie,
    // so preferences 0, 5, 2, 2 pick the third.
    if (!chosen || phone.preference < chosen->preference) chosen = &phone;
  }
  if (!chosen && !phones.empty()) chosen = &phones.front();
  if (!chosen) return std::nullopt;
  return numberOfTelUri(chosen->text);
}

std::string PersonMapping::numberOfTelUri(const std::string& text) {
  constexpr std::string_view kScheme = "tel:";
  if (text.size() < kScheme.size() || !equalsIgnoringCase(std::string_view(text).substr(0, kScheme.size()), kScheme)) {
    return text;
  }
  std::string_view rest = std::string_view(text).substr(kScheme.size());
  std::size_t semicolon = rest.find(';');
  // Without a semicolon this takes the whole rest and the loop is skipped.
  std::string number(rest.substr(0, semicolon));
  while (semicolon != std::string_view::npos) {
    std::size_t next = rest.find(';', semicolon + 1);
    std::string_view parameter = rest.substr(semicolon + 1, next == std::string_view::npos ? next : next - semicolon - 1);
    constexpr std::string_view kExtension = "ext=";
    // Strictly longer, so an empty "ext=" adds no dangling comma.
    if (parameter.size() > kExtension.size() && equalsIgnoringCase(parameter.substr(0, kExtension.size()), kExtension)) {
      number += ",";
      number += parameter.substr(kExtension.size());
    }
    semicolon = next;
  }
  return number;
}

}  // namespace contacts
