#pragma once

#include <string>

namespace sim::check {

// The outcome of one expectation line: what it asked for and what was found, both written out.
struct CheckResult {
  bool passed = false;
  std::string expected;  // "open tel://5550192", "sliders[-1].contact_parent == 2"
  std::string got;       // "open sms://5550192", "null"

  std::string message() const { return "expected " + expected + ", got " + got; }
};

}  // namespace sim::check
