#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace sim {

// Follows the state JSON from line to line, keeping the latest whole and what the last step changed,
// so that a report writes each state once and then only its changes.
class StateChanges {
 public:
  // The state after a line.
  void moveTo(const nlohmann::json& state);
  // The state after a line that moved nothing but the clock: the latest with this time.
  void moveClockTo(double time);

  bool empty() const { return latest_.is_null(); }
  // The latest state, indented as the `state` command writes it.
  std::string whole() const;
  // What the last step changed, as JSON Patch operations from the state before to the latest, one a
  // line, the time left out; empty when only the time changed. After the first state, all of it.
  std::string changes() const;

 private:
  nlohmann::json latest_;
  nlohmann::json changes_ = nlohmann::json::array();
};

}  // namespace sim
