#pragma once

#include <cstdint>
#include <string_view>

// The platform's reading of the number at the start of a text. Leading white space (space, tab and the
// newline characters) is skipped, then an optional sign and digits are read; anything after them is
// ignored. A text without a leading number reads as 0, and a number out of range saturates.
namespace foundation {

// True when the leading number is not 0. Words such as "yes" or "true" have no leading number and
// read as false.
bool textBoolValue(std::string_view text);
// Saturates at the 32-bit bounds.
std::int32_t textIntValue(std::string_view text);
// Saturates at the 64-bit bounds.
std::int64_t textIntegerValue(std::string_view text);
// Also reads a fraction and an exponent; overflow gives an infinity, underflow 0.
double textDoubleValue(std::string_view text);
float textFloatValue(std::string_view text);

}  // namespace foundation
