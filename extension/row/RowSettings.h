#pragma once

#include <cstdint>

#include "foundation/Value.h"

namespace tapdeck {

// The appearance settings of one row build, converted from the settings dictionary. A key that is
// absent takes its default; a present key is always converted (a non-numeric text reads as 0).
struct RowSettings {
  float contactAlpha = 0.4f;
  std::int32_t contactSize = 65;
  std::int64_t labelColor = 0;
  std::int64_t contactColor = 22;
  std::int64_t labelSize = 14;

  // Reads the keys in the order contactAlpha, contactSize, labelColor, contactcolor, labelSize.
  static RowSettings read(const foundation::ValuePtr& settings);
};

// Whether the extension is active: the boolean of "isActive", true when the key or the whole
// dictionary is missing.
bool isActive(const foundation::ValuePtr& settings);

}  // namespace tapdeck
