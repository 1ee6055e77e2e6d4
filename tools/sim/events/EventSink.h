#pragma once

#include "tools/sim/events/Event.h"

namespace sim {

struct Command;
class Simulator;

// Receives a run's events as they happen: the text and JSON-lines printers, and whatever else follows
// a run.
class EventSink {
 public:
  virtual ~EventSink() = default;

  virtual void onEvent(const Event& event) = 0;
  // After each scenario line has been carried out, or has stopped the run, with the simulator as it is
  // then (to draw the screen or take the state of that moment).
  virtual void onLineDone(const Command& /*command*/, Simulator& /*simulator*/) {}
};

// Drops every event.
class NullSink final : public EventSink {
 public:
  void onEvent(const Event& /*event*/) override {}
};

}  // namespace sim
