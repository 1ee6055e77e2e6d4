/*
 * Draws from one shared generator when it has been seeded, and from the standard library's random
 * device otherwise.
 */
#include "foundation/Random.h"

#include <optional>
#include <random>

namespace foundation {

namespace {

std::optional<std::mt19937_64>& seeded() {
  static std::optional<std::mt19937_64> generator;
  return generator;
}

}  // namespace

std::uint32_t arc4random() {
  // The upper 32 bits of each 64-bit output are kept.
  if (auto& generator = seeded()) return static_cast<std::uint32_t>((*generator)() >> 32);
  static std::random_device device;
  return static_cast<std::uint32_t>(device());
}

void seedRandom(std::uint64_t seed) { seeded().emplace(seed); }

void unseedRandom() { seeded().reset(); }

}  // namespace foundation
