#pragma once

#include <optional>
#include <string>
#include <vector>

#include "libs/vcard/Contact.h"
#include "libs/vcard/ContentLine.h"

namespace vcard {

// Turns the properties of one card into a Contact: its names, e-mail addresses, phone numbers and
// photo, with their encodings undone. Other properties are not looked at.
class CardDecoder {
 public:
  struct NumberedLine {
    ContentLine line;
    int number = 0;
    // Longer than VCardReader::kMaxLineBytes once unfolded: the value holds only its beginning.
    bool tooLong = false;
  };
  struct Failure {
    int line = 0;
    std::string reason;
  };

  // Nothing, with the line and the reason, for a version other than 2.1, 3.0 and 4.0, or a name, address
  // or number that does not decode. A photo that does not decode, or is too long, is kept as unreadable.
  static std::optional<Contact> decode(int beginLine, const std::vector<NumberedLine>& lines, Failure& failure);
};

}  // namespace vcard
