#pragma once

namespace sim {

// The scenario played when none is given: the sample device's switcher through one round of
// everything the extension does, with pictures of the main moments in out/.
inline constexpr const char* kTour = R"(# The tour: present, fan out, call, fold back, then once more in landscape.
start
present
# Halfway through its slide-in, then in place.
wait 0.15
snapshot out/0-sliding-in.png
wait 0.85
snapshot out/1-row.png
# Contact 2 is tapped: its neighbours move aside and the options fan out.
tap contact 2
wait 1
snapshot out/2-fan-out.png
tap option 1
# A tap on any avatar folds the options back.
tap contact 2
wait 1
dismiss
orientation landscape
present
wait 1
snapshot out/3-landscape.png
dismiss
)";

}  // namespace sim
