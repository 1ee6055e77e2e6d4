/*
 * Makes a URL object from text, or returns null. The characters are screened first, then uriparser
 * checks the grammar and finds the scheme. The text is kept as given; only the separate copy of
 * the scheme is lower-cased.
 */
#include "foundation/URL.h"

#include <uriparser/Uri.h>

#include <algorithm>
#include <cctype>
#include <optional>

namespace foundation {

namespace {

bool isHexDigit(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

bool hasOnlyAllowedCharacters(std::string_view text) {
  constexpr std::string_view kExcluded = "\"<>\\^`{|}";
  int fragmentMarks = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    // Bytes above 0x7F fail either way: they are negative where char is signed, and above 0x7E
    // where it is not.
    if (c < 0x21 || c > 0x7E) return false;
    if (kExcluded.find(c) != std::string_view::npos) return false;
    if (c == '#' && ++fragmentMarks > 1) return false;
    if (c == '%') {
      // Both digits must lie inside the text: "a%4" has i = 1 and size 3, so it is refused.
      if (i + 2 >= text.size()) return false;
      if (!isHexDigit(text[i + 1]) || !isHexDigit(text[i + 2])) return false;
    }
  }
  return true;
}

// The scheme of a strict RFC 3986 parse, lower-cased; nothing when the text does not parse.
std::optional<std::string> parsedScheme(const std::string& text) {
  UriUriA uri;
  const char* errorPosition = nullptr;
  if (uriParseSingleUriA(&uri, text.c_str(), &errorPosition) != URI_SUCCESS) return std::nullopt;
  std::string scheme;
  // A relative reference has no scheme range and yields an empty string, unlike the nullopt of a
  // failed parse.
  if (uri.scheme.first != nullptr && uri.scheme.afterLast != nullptr) {
    scheme.assign(uri.scheme.first, uri.scheme.afterLast);
  }
  uriFreeUriMembersA(&uri);
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
  return scheme;
}

}  // namespace

URLPtr URL::URLWithString(std::string_view text) {
  if (text.empty() || !hasOnlyAllowedCharacters(text)) return nullptr;
  std::string owned(text);
  auto scheme = parsedScheme(owned);
  if (!scheme) return nullptr;
  return URLPtr(new URL(std::move(owned), std::move(*scheme)));
}

}  // namespace foundation
