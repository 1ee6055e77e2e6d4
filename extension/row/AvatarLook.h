#pragma once

#include <stdint.h>

#include "base/Optional.h"
#include "base/Text.h"
#include "toolkit/UIKit.h"

namespace tapdeck {

// Red, green and blue of an avatar background, in single precision as the palette holds them.
struct AvatarComponents {
  float red = 1;
  float green = 1;
  float blue = 1;
};

// The palette entry of an index: entries 0 to 22 fixed, 23 drawn from the random source (red, green,
// blue in that order), every other index entry 22 (white).
AvatarComponents avatarComponents(int64_t index);

// The label colour: 0 white, 1 black, 2 gray, anything else white.
tk::Color labelColor(int64_t index);

// The initials of a person: the first letter of the first name followed by the first letter of the
// last name, upper-cased. A missing or empty name contributes nothing, and a letter beyond ASCII is
// kept whole (upper-cased where the platform knows how), so the text is always valid UTF-8 without NUL.
tk::Text initials(const tk::Optional<tk::Text>& first, const tk::Optional<tk::Text>& last);

}  // namespace tapdeck
