/*
 * Reads a kind's number from its text, whatever its value type.
 */
#include "actions/ContactButton.h"

namespace tapdeck {

int32_t kindNumber(const tk::Value& kind) {
  if (!kind) return 0;
  return tk::intValue(tk::description(kind));
}

}  // namespace tapdeck
