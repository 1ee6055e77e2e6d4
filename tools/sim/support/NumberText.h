#pragma once

#include <string>

namespace sim {

// The shortest text that reads back as the same number: 0.3, 32.5, 1e+100.
std::string numberText(double value);

}  // namespace sim
