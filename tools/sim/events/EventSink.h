#pragma once

#include "tools/sim/events/Event.h"
#include "tools/sim/events/LineRecord.h"

namespace sim {

// Receives a run's events and line records as they happen: the text and JSON-lines printers, reports,
// and whatever else follows a run.
class EventSink {
 public:
  virtual ~EventSink() = default;

  virtual void onEvent(const Event& event) = 0;
  // What onLine() needs in its records.
  virtual LineNeeds lineNeeds() const { return {}; }
  // After each scenario line has been carried out, or has stopped the run.
  virtual void onLine(const LineRecord& /*record*/) {}
};

// Drops every event.
class NullSink final : public EventSink {
 public:
  void onEvent(const Event& /*event*/) override {}
};

}  // namespace sim
