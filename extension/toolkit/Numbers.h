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
