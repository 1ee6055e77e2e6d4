#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// The device's integer arithmetic, without undefined behaviour.
namespace foundation {

// Truncates toward zero to a signed 32-bit integer, saturating at the bounds; NaN gives 0.
constexpr std::int32_t trunc32(double value) {
  if (value != value) return 0;
  if (value >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  if (value <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

// Truncates toward zero to a signed 64-bit integer, saturating at the bounds; NaN gives 0.
constexpr std::int64_t trunc64(double value) {
  if (value != value) return 0;
  if (value >= 9223372036854775807.0) return std::numeric_limits<std::int64_t>::max();
  if (value <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(value);
}

// 32-bit two's-complement arithmetic that wraps instead of overflowing.
constexpr std::int32_t wrapMul32(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}
constexpr std::int32_t wrapAdd32(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
constexpr std::int32_t wrapSub32(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
// Integer division truncating toward zero; division by zero gives 0 and INT_MIN / -1 wraps.
constexpr std::int32_t div32(std::int32_t a, std::int32_t b) {
  if (b == 0) return 0;
  if (a == std::numeric_limits<std::int32_t>::min() && b == -1) return a;
  return a / b;
}

// Narrowing to single precision that saturates to infinity instead of being undefined.
constexpr float toFloat(double value) {
  if (value > std::numeric_limits<float>::max()) return std::numeric_limits<float>::infinity();
  if (value < std::numeric_limits<float>::lowest()) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(value);
}

}  // namespace foundation
