#pragma once

#include <glib.h>

#include <string>
#include <string_view>

// The ASCII-only text helpers of the vCard reader: names, parameters and encodings are ASCII and compared
// without regard to case.
namespace vcard {

inline bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && g_ascii_strncasecmp(a.data(), b.data(), a.size()) == 0;
}

inline std::string upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = g_ascii_toupper(c);
  return out;
}

// The text without the spaces and tabs around it.
inline std::string_view trimmedBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

}  // namespace vcard
