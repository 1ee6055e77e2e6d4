#pragma once

#include <vector>

#include "tools/sim/events/EventSink.h"

namespace sim {

// Hands every event and every line record to several sinks, in the order they were added (a printer
// and a report, say). Its records carry the state when any sink asks for it, and the picture at the
// largest scale asked for.
class EventFanOut final : public EventSink {
 public:
  // The sink must outlive the fan-out's use.
  void add(EventSink& sink) { sinks_.push_back(&sink); }

  void onEvent(const Event& event) override;
  LineNeeds lineNeeds() const override;
  void onLine(const LineRecord& record) override;

 private:
  std::vector<EventSink*> sinks_;
};

}  // namespace sim
