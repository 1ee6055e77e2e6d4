#pragma once

#include <stdint.h>

#include "base/Text.h"

// The number at the start of a text, as a string's boolValue, intValue, integerValue and floatValue read
// it: white space (space, tab, line feed, carriage return, vertical tab, form feed) is skipped, then an
// optional sign and digits are read, for a real also a fraction and an exponent; whatever follows is
// ignored. A text without a leading number reads as 0. Other white space (the no-break space, say)
// ends the reading like any other character.
namespace tk {

// Saturating at the 32-bit bounds.
int32_t leadingInt32(TextView text);
// Saturating at the 64-bit bounds.
int64_t leadingInt64(TextView text);
// The double nearest to the decimal number (ties to even); beyond the largest double an infinity, below
// the smallest a zero, of the number's sign.
double leadingDouble(TextView text);
// The nearest double, narrowed to single precision.
float leadingFloat(TextView text);
// Whether the leading number, read as a real, is not 0: "yes" and "true" read as false.
bool leadingBool(TextView text);

}  // namespace tk
