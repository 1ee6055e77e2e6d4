/*
 * Parses a kind's description, so text such as "1abc" counts as 1.
 */
#include "actions/ContactButton.h"

#include "base/LeadingNumber.h"

namespace tapdeck {

int32_t kindNumber(const tk::Value& kind) {
  if (!kind) return 0;
  return tk::leadingInt32(tk::description(kind));
}

}  // namespace tapdeck
