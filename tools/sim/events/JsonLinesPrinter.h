#pragma once

#include <ostream>

#include "tools/sim/events/EventSink.h"

namespace sim {

// Prints each event as one JSON object a line: "type" (the kind's name), "line", "time", then the
// event's fields, e.g. {"type":"open","line":7,"time":2,"url":"tel://5550192"}.
class JsonLinesPrinter final : public EventSink {
 public:
  explicit JsonLinesPrinter(std::ostream& out) : out_(out) {}
  void onEvent(const Event& event) override;

 private:
  std::ostream& out_;
};

}  // namespace sim
