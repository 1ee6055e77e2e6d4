#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the reader takes from a card, as UTF-8 text with its encodings undone. Empty text stands for a
// value the card lacks.
namespace vcard {

struct Email {
  std::string address;
  // The TYPE values as written (INTERNET, HOME, pref ...).
  std::vector<std::string> types;
  // The text of an X-ABLabel property in the same group ("item1.EMAIL" and "item1.X-ABLabel").
  std::optional<std::string> customLabel;
};

struct Phone {
  // As written, escapes undone; a URI ("tel:+1-555-0100;ext=2") when the card gives one.
  std::string text;
  // 1 (most preferred) to 100 from PREF=N, 1 for TYPE=pref or a bare 2.1 PREF; 0 when not preferred.
  int preference = 0;
};

struct Photo {
  enum class Kind { Inline, Reference, Unreadable };
  Kind kind = Kind::Inline;
  int line = 0;
  // Inline: the image's bytes.
  std::vector<std::uint8_t> bytes;
  // Reference: the URL; Unreadable: the reason.
  std::string text;
};

struct Contact {
  // Of its BEGIN:VCARD line, from 1.
  int line = 0;
  std::string formattedName;
  // From N.
  std::string givenName;
  std::string familyName;
  std::vector<Email> emails;
  std::vector<Phone> phones;
  // The first PHOTO: inline when one is.
  std::optional<Photo> photo;
};

}  // namespace vcard
