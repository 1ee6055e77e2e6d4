#pragma once

// The slider's shell: creation, emptying, showing and hiding (declared with the class's other methods in
// toolkit/TapdeckClasses.h), and what the folders of the row, the options and the actions share of it.
#include "toolkit/TapdeckClasses.h"

namespace tapdeck {

// Whether a fan-out is open is kept in the scrolling flag alone: disabled means options are shown.

// The main screen's bounds width, or its height in landscape (the orientation of the last build).
double screenExtent(const tk::TapdeckView& slider);

}  // namespace tapdeck
