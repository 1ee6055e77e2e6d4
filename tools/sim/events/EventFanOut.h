#pragma once

#include <vector>

#include "tools/sim/events/EventSink.h"

namespace sim {

// Hands every event and every line's end to several sinks, in the order they were added (a printer and
// a report, say).
class EventFanOut final : public EventSink {
 public:
  // The sink must outlive the fan-out's use.
  void add(EventSink& sink) { sinks_.push_back(&sink); }

  void onEvent(const Event& event) override;
  void onLineDone(const Command& command, Simulator& simulator) override;

 private:
  std::vector<EventSink*> sinks_;
};

}  // namespace sim
