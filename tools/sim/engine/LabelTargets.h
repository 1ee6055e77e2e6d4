#pragma once

#include <optional>
#include <string>

#include "foundation/Geometry.h"
#include "host/Host.h"
#include "tools/sim/check/CheckResult.h"
#include "ui/View.h"

namespace sim {

// The checks and taps of scenario lines that name what the screen shows by its accessibility labels.
class LabelTargets {
 public:
  struct Target {
    foundation::Point point;
    const ui::View* view = nullptr;  // the element's view
    std::optional<std::string> error;
  };
  // Where `tap "LABEL" [N]` touches: the centre of the visible part of the visible element so labelled,
  // the Nth of them in reading order (from 1), or the only one when `number` is 0. An error listing the
  // visible labels when there is none; listing the elements' frames when `number` is 0 and there are
  // several (suggesting `tap "LABEL" N`), or when there are fewer than `number`.
  static Target tap(host::Host& host, const std::string& label, long number = 0);
  // Why a touch at `point` would not reach the element's view or a view inside it, were nothing moving:
  // `"Priya Raman" is covered at 384.5 42.5 by SBAppSliderCardRowScrollView`. Nothing when it reaches it,
  // and nothing while the element or an ancestor moves (the touch then says what it met).
  static std::optional<std::string> missed(host::Host& host, const std::string& label, const ui::View& element,
                                           const foundation::Point& point);
  // `expect visible "LABEL"` (visible true) or `expect hidden "LABEL"`.
  static check::CheckResult visibility(host::Host& host, const std::string& label, bool visible);
};

}  // namespace sim
