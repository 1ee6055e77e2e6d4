/*
 * Passes events and records to each sink in turn, and merges what the sinks ask of a record.
 */
#include "tools/sim/events/EventFanOut.h"

#include <algorithm>

namespace sim {

void EventFanOut::onEvent(const Event& event) {
  for (EventSink* sink : sinks_) sink->onEvent(event);
}

LineNeeds EventFanOut::lineNeeds() const {
  LineNeeds needs;
  for (const EventSink* sink : sinks_) {
    LineNeeds asked = sink->lineNeeds();
    needs.state = needs.state || asked.state;
    // Scales of 0, 0.5 and 0.25 give 0.5.
    needs.pictureScale = std::max(needs.pictureScale, asked.pictureScale);
  }
  return needs;
}

void EventFanOut::onLine(const LineRecord& record) {
  for (EventSink* sink : sinks_) sink->onLine(record);
}

}  // namespace sim
