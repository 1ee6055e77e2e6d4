#include "tools/sim/support/NumberText.h"

#include <array>
#include <charconv>
#include <cmath>

namespace sim {

std::string numberText(double value) {
  std::array<char, 32> buffer{};
  auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  if (ec != std::errc()) return "?";
  return std::string(buffer.data(), end);
}

namespace {

// The value rounded to `decimals` places; the value itself when that cannot be held (very large values).
double roundedTo(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  const double scaled = std::round(value * scale) / scale;
  return std::isfinite(scaled) ? scaled : value;
}

}  // namespace

std::string shownNumber(double value) {
  if (!std::isfinite(value)) return numberText(value);
  double rounded = roundedTo(value, 3);
  // No "-0" for a small negative value.
  return numberText(rounded == 0 ? 0.0 : rounded);
}

double shortestWithin(double value, double tolerance) {
  if (!std::isfinite(value)) return value;
  // Past 17 decimals a double holds no more digits.
  for (int decimals = 0; decimals <= 17; ++decimals) {
    double rounded = roundedTo(value, decimals);
    if (std::fabs(rounded - value) <= tolerance) return rounded == 0 ? 0.0 : rounded;
  }
  return value;
}

}  // namespace sim
