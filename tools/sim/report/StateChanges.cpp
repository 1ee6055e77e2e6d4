/*
 * Keeps the latest state and the patch that led to it. Each move updates both, and the readers
 * only format them as text.
 */
#include "tools/sim/report/StateChanges.h"

namespace sim {

using nlohmann::json;

namespace {

constexpr std::string_view kTimePath = "/time";

// Bytes that are not valid UTF-8 are replaced, since the default handler would throw.
std::string dumped(const json& value, int indent) {
  return value.dump(indent, ' ', false, json::error_handler_t::replace);
}

}  // namespace

void StateChanges::moveTo(const json& state) {
  // The diff needs the old state, so latest_ is replaced only at the end. From null, it is one
  // operation that replaces the root.
  changes_ = json::diff(latest_, state);
  // The time changes with every line and each line shows it: the changes leave it out.
  auto& operations = changes_.get_ref<json::array_t&>();
  std::erase_if(operations, [](const json& operation) { return operation.value("path", "") == kTimePath; });
  latest_ = state;
}

void StateChanges::moveClockTo(double time) {
  changes_ = json::array();
  if (latest_.is_object()) latest_["time"] = time;
}

std::string StateChanges::whole() const { return dumped(latest_, 2); }

std::string StateChanges::changes() const {
  if (changes_.empty()) return "";
  std::string text = "[\n";
  for (std::size_t i = 0; i < changes_.size(); ++i) {
    text += dumped(changes_[i], -1);
    text += i + 1 < changes_.size() ? ",\n" : "\n";
  }
  return text + "]";
}

}  // namespace sim
