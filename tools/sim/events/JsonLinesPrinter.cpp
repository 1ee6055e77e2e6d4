#include "tools/sim/events/JsonLinesPrinter.h"

namespace sim {

using nlohmann::json;

void JsonLinesPrinter::onEvent(const Event& event) {
  auto dump = [](const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); };
  // Written by hand so that the type, line and time come first.
  out_ << "{\"type\":" << dump(std::string(Event::kindName(event.kind))) << ",\"line\":" << event.line
       << ",\"time\":" << dump(event.time);
  for (const auto& [key, value] : event.fields.items()) out_ << "," << dump(key) << ":" << dump(value);
  out_ << "}\n";
  out_.flush();
}

}  // namespace sim
