#pragma once

#include <string>
#include <vector>

#include "ui/View.h"

namespace sim {

// The view tree of a window as text, one view a line, indented two spaces a level: class, tag, frame
// in window points and opacity (at most three decimals), hidden, and the accessibility label and traits
// of the views the accessibility walk reads as elements (the same as the state's `accessibility` list).
//   UIButton tag 2 frame 135 18 50 50 alpha 1 label "Marcus Reed" traits button
std::vector<std::string> viewTreeLines(const ui::View& window, double now);

}  // namespace sim
