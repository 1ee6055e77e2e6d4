/*
 * Converts frame ends in seconds to whole delays, measuring each from the ticks already handed
 * out, so one frame's rounding is made good by the next.
 */
#include "tools/sim/record/FrameTicks.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace sim {

FrameTicks::FrameTicks(Limits limits) : limits_(limits) {
  assert(limits_.tickSeconds > 0 && limits_.shortest >= 1 && limits_.longest >= limits_.shortest &&
         "frame ticks need a positive tick and delays that fit");
}

std::optional<std::vector<int>> FrameTicks::end(double endSeconds, bool last) {
  long long endTick = std::llround(endSeconds / limits_.tickSeconds);
  long long ticks = endTick - stored_;
  if (ticks < limits_.shortest) {
    if (!last) return std::nullopt;
    // This can carry the total past the rounded end.
    ticks = limits_.shortest;
  }
  std::vector<int> delays;
  // With `shortest` 2 and `longest` 10, 11 ticks would leave 1 over, so they become 8 and 3.
  for (long long left = ticks; left > 0;) {
    int delay = static_cast<int>(std::min<long long>(left, limits_.longest));
    // A remainder too short to be shown is taken from the delay before it.
    if (left - delay > 0 && left - delay < limits_.shortest) delay -= limits_.shortest;
    delays.push_back(delay);
    left -= delay;
  }
  stored_ += ticks;
  return delays;
}

}  // namespace sim
