#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "tools/sim/runner/DeviceMatrix.h"
#include "tools/sim/runner/LastRun.h"
#include "tools/sim/runner/Shard.h"

namespace sim {

// What `test --last-failed` plays of what a run asks for, by what failed when the same paths were
// last tested: each play of a scenario that failed in a combination that agrees with the play's (the
// same device and orientation, or one of the two not given: a failure on the iPad plays again on the
// iPad held either way, and without a matrix), that --grep picks and that is the shard's. A shard's are
// the failures it played itself last time, and, of the others (played by a run not split so, or not
// split at all), those in its part of the list. Each failure that nothing plays is named with the
// reason, so that a run that plays less than the record holds says why.
class LastFailedChoice {
 public:
  // A play the run asks for, in the order of the list.
  struct Asked {
    std::string scenario;  // the name without a combination
    DeviceMatrix::Combination combination;
    bool picked = true;  // by --grep and --grep-invert
    bool inPart = true;  // in the shard's part of the list
  };
  struct Choice {
    // Of the plays asked for, in increasing order.
    std::vector<std::size_t> positions;
    // What to say before they play: what the record holds, and why each failure that does not play
    // does not, one line each.
    std::vector<std::string> lines;
  };

  // `grep` describes --grep and --grep-invert for a message ("--grep 'call'").
  static Choice choose(const std::vector<LastRun::Failure>& failed, const std::vector<Asked>& asked,
                       const std::optional<Shard>& shard, const std::string& grep);

  // The play's combination agrees with the failure's: each dimension the same, or not given in one.
  static bool agrees(const DeviceMatrix::Combination& play, const DeviceMatrix::Combination& failure);

  // The most names the first line lists.
  static constexpr std::size_t kNamesListed = 10;
};

}  // namespace sim
