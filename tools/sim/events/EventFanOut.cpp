#include "tools/sim/events/EventFanOut.h"

#include <algorithm>

namespace sim {

void EventFanOut::onEvent(const Event& event) {
  for (EventSink* sink : sinks_) sink->onEvent(event);
}

// One picture serves every sink: the exact one as soon as one of them asks for a picture it does more
// with than look at.
LineNeeds EventFanOut::lineNeeds() const {
  LineNeeds needs;
  bool exactPicture = false;
  for (const EventSink* sink : sinks_) {
    LineNeeds asked = sink->lineNeeds();
    needs.state = needs.state || asked.state;
    needs.pictureScale = std::max(needs.pictureScale, asked.pictureScale);
    exactPicture = exactPicture || (asked.pictureScale > 0 && !asked.pictureToLookAt);
  }
  needs.pictureToLookAt = needs.pictureScale > 0 && !exactPicture;
  return needs;
}

void EventFanOut::onLine(const LineRecord& record) {
  for (EventSink* sink : sinks_) sink->onLine(record);
}

}  // namespace sim
