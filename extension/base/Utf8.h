#pragma once

#include <stddef.h>

#include "base/Text.h"

namespace tk {

// The character at the start of non-empty UTF-8 text and the bytes it takes. A malformed sequence
// (a stray or missing continuation byte, an overlong form, a surrogate, a value beyond U+10FFFF or a
// lead byte above F4) gives no character (valid false) and counts as its first byte alone.
struct Utf8Character {
  size_t length = 1;
  bool valid = false;
  char32_t code = 0;
};
Utf8Character decodeUtf8(TextView text);

void appendUtf8(Text& out, char32_t code);

}  // namespace tk
