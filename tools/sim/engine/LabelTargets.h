#pragma once

#include <optional>
#include <string>

#include "foundation/Geometry.h"
#include "host/Host.h"
#include "tools/sim/check/CheckResult.h"

namespace sim {

// The checks and taps of scenario lines that name what the screen shows by its accessibility labels.
class LabelTargets {
 public:
  struct Target {
    foundation::Point point;
    std::optional<std::string> error;
  };
  // Where `tap "LABEL"` touches: the centre of the visible part of the one visible element so labelled;
  // an error listing the visible labels when there is none, or the elements and their frames when
  // there are several.
  static Target tap(host::Host& host, const std::string& label);
  // `expect visible "LABEL"` (visible true) or `expect hidden "LABEL"`.
  static check::CheckResult visibility(host::Host& host, const std::string& label, bool visible);
};

}  // namespace sim
