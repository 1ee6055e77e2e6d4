#pragma once

#include <cstdint>

// The system's random source. Unseeded it draws from the operating system; seeded it repeats exactly.
namespace foundation {

std::uint32_t arc4random();
void seedRandom(std::uint64_t seed);
void unseedRandom();

}  // namespace foundation
