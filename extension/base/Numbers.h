#pragma once

#include <stdint.h>

// The device's integer arithmetic, without undefined behaviour.
namespace tk {

// Truncates toward zero to a signed 32-bit integer, saturating at the bounds; NaN gives 0.
constexpr int32_t trunc32(double value) {
  if (value != value) return 0;
  if (value >= 2147483647.0) return INT32_MAX;
  if (value <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(value);
}

// Truncates toward zero to a signed 64-bit integer, saturating at the bounds; NaN gives 0.
constexpr int64_t trunc64(double value) {
  if (value != value) return 0;
  if (value >= 9223372036854775807.0) return INT64_MAX;
  if (value <= -9223372036854775808.0) return INT64_MIN;
  return static_cast<int64_t>(value);
}

// Saturates to the signed 32-bit bounds.
constexpr int32_t saturate32(int64_t value) {
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}

// Narrows to single precision, giving an infinity beyond its range rather than undefined behaviour.
constexpr float toFloat(double value) {
  if (value > static_cast<double>(__FLT_MAX__)) return __builtin_inff();
  if (value < -static_cast<double>(__FLT_MAX__)) return -__builtin_inff();
  return static_cast<float>(value);
}

// 32-bit two's-complement arithmetic that wraps instead of overflowing.
constexpr int32_t wrapMul32(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
constexpr int32_t wrapAdd32(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
constexpr int32_t wrapSub32(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

// Integer division truncating toward zero; division by zero gives 0 and INT_MIN / -1 wraps.
constexpr int32_t div32(int32_t a, int32_t b) {
  if (b == 0) return 0;
  if (a == INT32_MIN && b == -1) return a;
  return a / b;
}

}  // namespace tk
