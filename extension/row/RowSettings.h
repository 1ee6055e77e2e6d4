#pragma once

#include <stdint.h>

#include "toolkit/Foundation.h"

namespace tapdeck {

// The appearance settings of one row build, converted from the settings dictionary. A key that is
// absent takes its default; a present key is always converted (a non-numeric text reads as 0).
struct RowSettings {
  float contactAlpha = 0.4f;
  int32_t contactSize = 65;
  int64_t labelColor = 0;
  int64_t contactColor = 22;
  int64_t labelSize = 14;

  // Reads the keys in the order contactAlpha, contactSize, labelColor, contactcolor, labelSize.
  static RowSettings read(const tk::Value& settings);
};

// Whether the extension is active: the boolean of "isActive", true when the key or the whole
// dictionary is missing.
bool isActive(const tk::Value& settings);

}  // namespace tapdeck
