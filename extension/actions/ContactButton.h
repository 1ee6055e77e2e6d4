#pragma once

#include <stdint.h>

#include "toolkit/Foundation.h"

namespace tapdeck {

// The kind number of a kind: the leading integer of its "%@" text form, 0 when there is none (an
// absent kind included). Below 1 a phone call, 1 a FaceTime video call, 2 or more FaceTime audio.
int32_t kindNumber(const tk::Value& kind);

}  // namespace tapdeck
