#pragma once

#include <string_view>

#include "foundation/PropertyListLimits.h"

namespace foundation {

// Checks an XML list by a flat scan of its markup before libplist parses it: no NUL, every comment,
// section, declaration and tag closed, element nesting and element count within the limits, and
// integers that fit in signed 64 bits (leading zeros refused: libplist would read them as octal).
bool passesXmlListGuard(std::string_view text, const PropertyListLimits& limits);

}  // namespace foundation
