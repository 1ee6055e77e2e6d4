#pragma once

#include <optional>
#include <string>

#include "foundation/Geometry.h"
#include "tools/sim/session/HostSession.h"

namespace sim {

// Where a scenario's taps on the row land: the window point at the centre of an avatar or an option
// button, found through the runtime; or, when there is nothing there to tap, the message that says why
// (naming what is shown instead).
struct RowTarget {
  foundation::Point point;
  std::optional<std::string> error;
};

class RowTargets {
 public:
  static RowTarget contactTagged(HostSession& session, long tag);
  static RowTarget contactNamed(HostSession& session, const std::string& name);
  // The number-th option shown, from 1.
  static RowTarget option(HostSession& session, long number);
  // call, message or mail.
  static RowTarget optionFor(HostSession& session, const std::string& action);
  // "there is no slider", saying when no extension library was loaded.
  static std::string noSlider(HostSession& session);
};

}  // namespace sim
