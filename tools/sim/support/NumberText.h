#pragma once

#include <string>

namespace sim {

// The shortest text that reads back as the same number: 0.3, 32.5, 1e+100.
std::string numberText(double value);

// A number for people: rounded to at most three decimals, then as short as it reads back
// (474.3999999999999 is 474.4, 1/3 is 0.333; -0.0001 is 0).
std::string shownNumber(double value);

// The number with the fewest decimals (none, then one, two, ...) that lies within `tolerance` of
// `value`, as the double that reads back from that text: 499.55555555555554 within 0.25 is 499.6.
double shortestWithin(double value, double tolerance);

}  // namespace sim
