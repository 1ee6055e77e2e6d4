#include "tools/sim/events/JsonLinesPrinter.h"

namespace sim {

using nlohmann::json;

void JsonLinesPrinter::onEvent(const Event& event) {
  auto dump = [](const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); };
  // Written by hand so that the type, line and time come first. A line an include brought in is named
  // by its own file and line, and the include lines that brought it in, the nearest first.
  const int line = event.included ? event.included->at.line : event.line;
  out_ << "{\"type\":" << dump(std::string(Event::kindName(event.kind))) << ",\"line\":" << line
       << ",\"time\":" << dump(event.time);
  if (event.included) {
    json from = json::array();
    for (const FileLine& include : event.included->includedFrom) from.push_back(include.text());
    out_ << ",\"file\":" << dump(event.included->at.file) << ",\"included_from\":" << dump(from);
  }
  for (const auto& [key, value] : event.fields.items()) out_ << "," << dump(key) << ":" << dump(value);
  out_ << "}\n";
  out_.flush();
}

}  // namespace sim
