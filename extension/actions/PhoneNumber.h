#pragma once

#include "base/Text.h"

namespace tapdeck {

// Deletes the platform's white space (tab and every Unicode space separator; line breaks stay) and
// the hyphen-minus from UTF-8 text. Everything else, other dashes included, keeps its place.
tk::Text withoutSeparators(tk::TextView text);

}  // namespace tapdeck
