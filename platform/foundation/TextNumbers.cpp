/*
 * Reads a number from the front of a text, giving 0 when there is none. The two integer readers
 * share leadingInteger and differ only in their bounds. The boolean and float readings go through
 * textDoubleValue, which measures how far the number reaches and passes just that stretch to
 * std::from_chars.
 */
#include "foundation/TextNumbers.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>

#include "foundation/Numbers.h"

namespace foundation {

namespace {

bool isWhiteSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

std::string_view skipWhiteSpace(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && isWhiteSpace(text[i])) ++i;
  return text.substr(i);
}

// Takes an optional sign off the front of the text; true when it was '-'.
bool takeSign(std::string_view& text) {
  if (text.empty() || (text.front() != '+' && text.front() != '-')) return false;
  bool negative = text.front() == '-';
  text.remove_prefix(1);
  return negative;
}

// The leading integer, saturating at [minimum, maximum].
std::int64_t leadingInteger(std::string_view text, std::int64_t minimum, std::int64_t maximum) {
  text = skipWhiteSpace(text);
  bool negative = takeSign(text);
  // Accumulate toward the sign so that the minimum, whose magnitude exceeds the maximum, is reachable.
  std::int64_t value = 0;
  for (char c : text) {
    if (!isDigit(c)) break;
    int digit = c - '0';
    if (negative) {
      // Tested before multiplying, so the product cannot overflow. With the 32-bit minimum and
      // -214748364 so far, a digit 8 gives the limit -214748364, which passes and makes exactly
      // -2147483648; a digit 9 gives -214748363, so the minimum is returned.
      if (value < (minimum + digit) / 10) return minimum;
      value = value * 10 - digit;
      if (value < minimum) return minimum;
    } else {
      if (value > (maximum - digit) / 10) return maximum;
      value = value * 10 + digit;
    }
  }
  return value;
}

}  // namespace

bool textBoolValue(std::string_view text) { return textDoubleValue(text) != 0.0; }

std::int32_t textIntValue(std::string_view text) {
  return static_cast<std::int32_t>(leadingInteger(text, std::numeric_limits<std::int32_t>::min(),
                                                  std::numeric_limits<std::int32_t>::max()));
}

std::int64_t textIntegerValue(std::string_view text) {
  return leadingInteger(text, std::numeric_limits<std::int64_t>::min(),
                        std::numeric_limits<std::int64_t>::max());
}

double textDoubleValue(std::string_view text) {
  text = skipWhiteSpace(text);
  // The sign comes off first because std::from_chars does not accept a leading '+'; it is put back
  // on the result.
  bool negative = takeSign(text);

  // Measure the number: digits, an optional fraction, an optional exponent with at least one digit.
  std::size_t end = 0;
  std::size_t integerDigits = 0;
  while (end < text.size() && isDigit(text[end])) ++end, ++integerDigits;
  std::size_t fractionDigits = 0;
  if (end < text.size() && text[end] == '.') {
    std::size_t i = end + 1;
    while (i < text.size() && isDigit(text[i])) ++i, ++fractionDigits;
    if (integerDigits + fractionDigits > 0) end = i;
  }
  // Stops a lone "." and also words such as "inf" and "nan", which std::from_chars would accept.
  if (integerDigits + fractionDigits == 0) return 0;
  std::size_t mantissaEnd = end;
  if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
    std::size_t i = end + 1;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t exponentStart = i;
    while (i < text.size() && isDigit(text[i])) ++i;
    // Without a digit the exponent is not part of the number: "2e+" reads as 2.
    if (i > exponentStart) end = i;
  }

  std::string_view number = text.substr(0, end);
  double value = 0;
  auto [ptr, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  (void)ptr;
  // The same error code stands for too large and too small, and value is left unchanged.
  if (error == std::errc::result_out_of_range) {
    // Decide between overflow and underflow from the decimal position of the first significant digit.
    std::int64_t exponent = 0;
    if (end > mantissaEnd) exponent = textIntegerValue(text.substr(mantissaEnd + 1, end - mantissaEnd - 1));
    constexpr std::int64_t kExponentBound = 1'000'000;
    // Keeps the sum below from overflowing when the exponent itself was saturated.
    exponent = std::clamp(exponent, -kExponentBound, kExponentBound);
    std::size_t firstNonZero = number.substr(0, mantissaEnd).find_first_of("123456789");
    // For "1e400" scale is 1 and the sum 401, so infinity. For "0.001e-400" the first significant
    // digit is at index 4, scale is -2 and the sum -402, so 0.
    std::int64_t scale = firstNonZero < integerDigits
                             ? static_cast<std::int64_t>(integerDigits - firstNonZero)
                             : -static_cast<std::int64_t>(firstNonZero - integerDigits - 1);
    bool overflow = scale + exponent > 0;
    value = overflow ? std::numeric_limits<double>::infinity() : 0.0;
  }
  return negative ? -value : value;
}

float textFloatValue(std::string_view text) {
  return toFloat(textDoubleValue(text));
}

}  // namespace foundation
