#include "tools/sim/events/EventFanOut.h"

namespace sim {

void EventFanOut::onEvent(const Event& event) {
  for (EventSink* sink : sinks_) sink->onEvent(event);
}

void EventFanOut::onLineDone(const Command& command, Simulator& simulator) {
  for (EventSink* sink : sinks_) sink->onLineDone(command, simulator);
}

}  // namespace sim
