#pragma once

#include <ostream>

#include "tools/sim/events/EventSink.h"

namespace sim {

// Prints each event as one line of text: "log: TEXT", "open: URL", "tap: X Y -> WHAT (NOTE)",
// "snapshot: FILE", "state: {JSON}", "expect: ok EXPECTED" or "expect: FAIL MESSAGE",
// "frames: N in FOLDER", "recording: FILE (N frames, S s)", "report: FILE".
class TextPrinter final : public EventSink {
 public:
  explicit TextPrinter(std::ostream& out) : out_(out) {}
  void onEvent(const Event& event) override;

 private:
  std::ostream& out_;
};

}  // namespace sim
