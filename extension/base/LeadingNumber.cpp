#include "base/LeadingNumber.h"

#include "base/Numbers.h"

namespace tk {

namespace {

bool isWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

TextView skipWhiteSpace(TextView text) {
  size_t i = 0;
  while (i < text.size() && isWhiteSpace(text[i])) ++i;
  return text.substr(i, text.size() - i);
}

// Takes an optional sign off the front of the text; true when it was '-'.
bool takeSign(TextView& text) {
  if (text.empty() || (text[0] != '+' && text[0] != '-')) return false;
  const bool negative = text[0] == '-';
  text.remove_prefix(1);
  return negative;
}

// The leading integer, saturating at [minimum, maximum].
int64_t leadingInteger(TextView text, int64_t minimum, int64_t maximum) {
  text = skipWhiteSpace(text);
  const bool negative = takeSign(text);
  // Accumulated toward the sign, so that the minimum, whose magnitude exceeds the maximum, is reachable.
  int64_t value = 0;
  for (size_t i = 0; i < text.size() && isDigit(text[i]); ++i) {
    const int digit = text[i] - '0';
    if (negative) {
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

// A decimal number 0.d[0]d[1]...d[count-1] × 10^point with no leading or trailing zero digit, exact up to
// kMaxDigits significant digits. Digits beyond those are dropped and remembered only as whether one of
// them was not 0: every double and every midpoint between two doubles has fewer significant digits, so
// the dropped ones can only break a tie.
//
// It becomes a double by moving the binary point: shifted by powers of two (exactly, digit by digit)
// until it lies in [0.5, 1), then shifted left by the double's 53 bits and rounded to an integer.
class Decimal {
 public:
  void addIntegerDigit(char c) {
    if (count_ == 0 && c == '0') return;
    add(c);
    ++point_;
  }
  void addFractionDigit(char c) {
    if (count_ == 0 && c == '0') {
      --point_;
      return;
    }
    add(c);
  }
  void scaleByPowerOfTen(int64_t exponent) { point_ += exponent; }

  // The magnitude as the nearest double.
  double toDouble() {
    trimTrailingZeros();
    if (count_ == 0) return 0;
    // 10^310 is beyond the largest double, 10^-330 below half the smallest.
    if (point_ > 310) return __builtin_inf();
    if (point_ < -330) return 0;

    int exponent = 0;
    while (point_ > 0) {
      const unsigned bits = bitsWithin(point_);
      shiftRight(bits);
      exponent += static_cast<int>(bits);
    }
    while (point_ < 0 || (point_ == 0 && digits_[0] < 5)) {
      const unsigned bits = point_ == 0 ? 1 : bitsWithin(-point_);
      shiftLeft(bits);
      exponent -= static_cast<int>(bits);
    }
    // Now value = 0.1xxx (binary) × 2^exponent; a double's significand is 1.xxx.
    --exponent;

    constexpr int kMinExponent = -1022;
    constexpr int kMaxExponent = 1023;
    if (exponent < kMinExponent) {
      // A subnormal: the significand is shifted down to the smallest exponent.
      for (auto n = static_cast<unsigned>(kMinExponent - exponent); n > 0; n -= n < kMaxShift ? n : kMaxShift) {
        shiftRight(n < kMaxShift ? n : kMaxShift);
      }
      exponent = kMinExponent;
    }
    if (exponent > kMaxExponent) return __builtin_inf();

    shiftLeft(53);
    uint64_t significand = roundedInteger();
    if (significand == uint64_t{1} << 53) {
      significand >>= 1;
      if (++exponent > kMaxExponent) return __builtin_inf();
    }
    const uint64_t biased = (significand & (uint64_t{1} << 52)) ? static_cast<uint64_t>(exponent + 1023) : 0;
    const uint64_t bits = (significand & ((uint64_t{1} << 52) - 1)) | (biased << 52);
    return __builtin_bit_cast(double, bits);
  }

 private:
  static constexpr int kMaxDigits = 800;
  // The widest shift: a digit times 2^60 plus the carry still fits 64 bits.
  static constexpr unsigned kMaxShift = 60;

  // A shift of fewer bits than 10^places has (floor(places × log2 10), at most 59): a number below
  // 10^-places shifted left by it stays below 1, so the shifts up never pass [0.5, 1).
  static unsigned bitsWithin(int64_t places) {
    if (places >= 18) return 59;
    return static_cast<unsigned>(places * 3321928 / 1000000);
  }

  void add(char c) {
    if (count_ < kMaxDigits) {
      digits_[count_++] = static_cast<unsigned char>(c - '0');
    } else if (c != '0') {
      truncated_ = true;
    }
  }

  void trimTrailingZeros() {
    while (count_ > 0 && digits_[count_ - 1] == 0) --count_;
  }

  // Divides by 2^bits (1 to kMaxShift), by long division from the first digit.
  void shiftRight(unsigned bits) {
    int read = 0;
    uint64_t n = 0;
    while ((n >> bits) == 0) {
      if (read < count_) {
        n = n * 10 + digits_[read];
      } else if (n == 0) {
        count_ = 0;
        return;
      } else {
        n *= 10;
      }
      ++read;
    }
    point_ -= read - 1;
    const uint64_t mask = (uint64_t{1} << bits) - 1;
    int written = 0;
    for (; read < count_; ++read) {
      const unsigned char next = digits_[read];
      digits_[written++] = static_cast<unsigned char>(n >> bits);
      n = (n & mask) * 10 + next;
    }
    while (n > 0) {
      const auto digit = static_cast<unsigned char>(n >> bits);
      if (written < kMaxDigits) {
        digits_[written++] = digit;
      } else if (digit != 0) {
        truncated_ = true;
      }
      n = (n & mask) * 10;
    }
    count_ = written;
    trimTrailingZeros();
  }

  // Multiplies by 2^bits (1 to kMaxShift), from the last digit, the carry giving the new leading digits.
  void shiftLeft(unsigned bits) {
    constexpr int kRoom = kMaxDigits + 20;
    unsigned char product[kRoom];
    int start = kRoom;
    uint64_t carry = 0;
    for (int i = count_ - 1; i >= 0; --i) {
      const uint64_t n = (static_cast<uint64_t>(digits_[i]) << bits) + carry;
      product[--start] = static_cast<unsigned char>(n % 10);
      carry = n / 10;
    }
    while (carry > 0) {
      product[--start] = static_cast<unsigned char>(carry % 10);
      carry /= 10;
    }
    const int produced = kRoom - start;
    point_ += produced - count_;
    count_ = produced < kMaxDigits ? produced : kMaxDigits;
    for (int i = 0; i < produced; ++i) {
      if (i < kMaxDigits) {
        digits_[i] = product[start + i];
      } else if (product[start + i] != 0) {
        truncated_ = true;
      }
    }
    trimTrailingZeros();
  }

  // The integer nearest to the number (which is below 2^64), ties to even.
  uint64_t roundedInteger() const {
    uint64_t n = 0;
    int i = 0;
    for (; i < point_ && i < count_; ++i) n = n * 10 + digits_[i];
    for (; i < point_; ++i) n *= 10;
    if (roundsUp()) ++n;
    return n;
  }

  bool roundsUp() const {
    if (point_ < 0 || point_ >= count_) return false;
    const auto first = static_cast<int>(point_);
    if (digits_[first] == 5 && first + 1 == count_) {
      // Exactly half, unless a dropped digit makes it more.
      if (truncated_) return true;
      return first > 0 && digits_[first - 1] % 2 == 1;
    }
    return digits_[first] >= 5;
  }

  unsigned char digits_[kMaxDigits] = {};
  int count_ = 0;
  int64_t point_ = 0;
  bool truncated_ = false;
};

}  // namespace

int32_t leadingInt32(TextView text) { return static_cast<int32_t>(leadingInteger(text, INT32_MIN, INT32_MAX)); }

int64_t leadingInt64(TextView text) { return leadingInteger(text, INT64_MIN, INT64_MAX); }

double leadingDouble(TextView text) {
  text = skipWhiteSpace(text);
  const bool negative = takeSign(text);

  // Digits, an optional fraction, an optional exponent with at least one digit.
  Decimal number;
  size_t i = 0;
  size_t digits = 0;
  for (; i < text.size() && isDigit(text[i]); ++i, ++digits) number.addIntegerDigit(text[i]);
  size_t end = i;
  if (i < text.size() && text[i] == '.') {
    size_t j = i + 1;
    for (; j < text.size() && isDigit(text[j]); ++j, ++digits) number.addFractionDigit(text[j]);
    if (digits > 0) end = j;
  }
  if (digits == 0) return 0;
  if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
    size_t j = end + 1;
    const bool negativeExponent = j < text.size() && text[j] == '-';
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    const size_t exponentStart = j;
    // Beyond a billion the number is an infinity or zero whatever its digits.
    int64_t exponent = 0;
    for (; j < text.size() && isDigit(text[j]); ++j) {
      if (exponent < 1'000'000'000) exponent = exponent * 10 + (text[j] - '0');
    }
    if (j > exponentStart) number.scaleByPowerOfTen(negativeExponent ? -exponent : exponent);
  }
  const double magnitude = number.toDouble();
  return negative ? -magnitude : magnitude;
}

float leadingFloat(TextView text) { return toFloat(leadingDouble(text)); }

bool leadingBool(TextView text) { return leadingDouble(text) != 0; }

}  // namespace tk
