#pragma once

#include <string>
#include <string_view>

namespace tapdeck {

// Deletes the platform's white space (tab and every Unicode space separator; line breaks stay) and
// the hyphen-minus from UTF-8 text. Everything else, other dashes included, keeps its place.
std::string withoutSeparators(std::string_view text);

}  // namespace tapdeck
