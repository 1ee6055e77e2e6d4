#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "foundation/PropertyListLimits.h"

namespace foundation {

// The first bytes of a binary property list.
inline constexpr std::string_view kBinaryListMagic = "bplist00";

// Checks a binary list's structure without recursion before libplist parses it: trailer, offset table,
// every reachable object inside the object area, references in range, dictionary keys that are text
// without NUL, no cycle, and the limits on depth and on size once shared objects are expanded. UIDs,
// sets, null and unknown markers fail, as do integers of 16 bytes (above the signed 64-bit range).
bool passesBinaryListGuard(std::span<const std::uint8_t> bytes, const PropertyListLimits& limits);

}  // namespace foundation
