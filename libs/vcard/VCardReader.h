#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "libs/vcard/Contact.h"

namespace vcard {

// Reads the cards of a vCard file (versions 2.1, 3.0 and 4.0, mixed freely) as real programs write them:
// folded lines, quoted-printable with soft line breaks, CHARSET parameters, text in Windows-1252 without
// one, escapes, groups, names and parameters in any case, a UTF-8 or UTF-16 byte order mark. Nested
// cards (a 2.1 AGENT) are skipped. A card that cannot be read is skipped with a warning and the rest are
// read.
class VCardReader {
 public:
  static constexpr std::size_t kMaxFileBytes = std::size_t{64} * 1024 * 1024;
  // Once unfolded. A longer photo is kept as unreadable (its card is read); any other longer line spoils
  // its card.
  static constexpr std::size_t kMaxLineBytes = std::size_t{1024} * 1024;

  struct Warning {
    int line = 0;
    std::string message;
  };
  struct Result {
    // In file order.
    std::vector<Contact> contacts;
    std::vector<Warning> warnings;
  };

  static Result read(std::string_view text);

  // The bytes of a file; nothing, with a reason, when it cannot be read or is larger than kMaxFileBytes.
  static std::optional<std::string> readFile(const std::filesystem::path& file, std::string& error);
};

}  // namespace vcard
