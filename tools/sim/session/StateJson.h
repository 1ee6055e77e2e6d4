#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/Value.h"
#include "host/Host.h"
#include "ui/ScrollView.h"

namespace sim {

// The state of a run as JSON: the clock, the device, the log, the opened URLs, the host's switcher
// parts and every slider with its whole view tree. The extension's objects are read through the
// runtime only.
class StateJson {
 public:
  // sliders: every slider created so far, oldest first.
  static nlohmann::json capture(host::Host& host, const std::vector<std::shared_ptr<ui::ScrollView>>& sliders);

  static nlohmann::json view(const ui::View& view, double now);
  static nlohmann::json slider(host::Host& host, ui::ScrollView& slider);
  static nlohmann::json value(const foundation::ValuePtr& value);
};

}  // namespace sim
