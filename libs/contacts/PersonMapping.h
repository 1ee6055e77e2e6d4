#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "libs/vcard/Contact.h"

// What a card becomes on the device: an address-book person and, if chosen, a favourite.
namespace contacts {

struct Person {
  std::optional<std::string> first;
  std::optional<std::string> last;
  // (label, address) in card order, labels as the address book stores them ("_$!<Home>!$_").
  std::vector<std::pair<std::string, std::string>> emails;
  // The preferred phone number as the favourites file keeps it; nothing for a card without one.
  std::optional<std::string> favouriteNumber;
  // FN, for choosing favourites by name.
  std::string formattedName;
};

class PersonMapping {
 public:
  static constexpr const char* kHomeLabel = "_$!<Home>!$_";
  static constexpr const char* kWorkLabel = "_$!<Work>!$_";
  static constexpr const char* kOtherLabel = "_$!<Other>!$_";

  // First and last name from N; FN as the first name when N is missing or empty.
  static Person map(const vcard::Contact& contact);
  // A grouped X-ABLabel's text, else HOME or WORK among the types, else Other.
  static std::string emailLabel(const vcard::Email& email);
  // The most preferred number (lowest PREF, TYPE=pref counting as 1), else the first; a tel: URI gives
  // its number without parameters, with an extension appended after a comma.
  static std::optional<std::string> favouriteNumber(const std::vector<vcard::Phone>& phones);
  // "tel:+1-418-555-0100;ext=102" gives "+1-418-555-0100,102"; other text stays.
  static std::string numberOfTelUri(const std::string& text);
};

}  // namespace contacts
