#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tapdeck {

// The character at the start of non-empty UTF-8 text and the bytes it takes. A malformed sequence
// (a stray or missing continuation byte, an overlong form, a surrogate, a value beyond U+10FFFF or a
// lead byte above F4) gives no character and counts as its first byte alone.
struct Utf8Character {
  std::size_t length = 1;
  std::optional<char32_t> code;
};
Utf8Character decodeUtf8(std::string_view text);

void appendUtf8(std::string& out, char32_t code);

}  // namespace tapdeck
