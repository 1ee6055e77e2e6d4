#pragma once

namespace sim {

// The scenario played when none is given: the sample device's switcher through one round of
// everything the extension does.
inline constexpr const char* kTour = R"(# The tour: present, fan out, call, fold back, then once more in landscape.
start
present
wait 1
# Contact 2 is tapped: its neighbours move aside and the options fan out.
tap contact 2
wait 1
tap option 1
# A tap on any avatar folds the options back.
tap contact 2
wait 1
dismiss
orientation landscape
present
wait 1
dismiss
)";

}  // namespace sim
