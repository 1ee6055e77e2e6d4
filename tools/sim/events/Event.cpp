/*
 * Names each event kind in lower case; JsonLinesPrinter writes the name as the event's "type", so
 * changing one changes that output.
 */
#include "tools/sim/events/Event.h"

namespace sim {

std::string_view Event::kindName(Kind kind) {
  switch (kind) {
    case Kind::Log:
      return "log";
    case Kind::Open:
      return "open";
    case Kind::Tap:
      return "tap";
    case Kind::Snapshot:
      return "snapshot";
    case Kind::State:
      return "state";
    case Kind::Expect:
      return "expect";
    case Kind::Frames:
      return "frames";
    case Kind::Recording:
      return "recording";
    case Kind::Report:
      return "report";
    case Kind::Speak:
      return "speak";
    case Kind::Tree:
      return "tree";
  }
  // Every enumerator returns above, so only a value outside them gets here.
  return "?";
}

}  // namespace sim
