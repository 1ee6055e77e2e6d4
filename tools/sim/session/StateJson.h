#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/Value.h"
#include "host/Host.h"
#include "ui/ScrollView.h"

namespace sim {

// The state of a run as JSON: the clock, the device, the log, the opened URLs, the host's switcher
// parts, every slider with its whole view tree, and what a screen reader finds in the window. The
// extension's objects are read through the runtime only.
class StateJson {
 public:
  // sliders: every slider created so far, oldest first. focus: the label of the element a screen
  // reader's cursor is on, if any.
  static nlohmann::json capture(host::Host& host, const std::vector<std::shared_ptr<ui::ScrollView>>& sliders,
                                const std::optional<std::string>& focus = std::nullopt);

  static nlohmann::json view(const ui::View& view, double now);
  static nlohmann::json slider(host::Host& host, ui::ScrollView& slider);
  static nlohmann::json value(const foundation::ValuePtr& value);
  // The window's accessibility elements in reading order, the hidden ones too: each {label, traits
  // (["button"]), frame [x, y, w, h] in the window, visible}.
  static nlohmann::json accessibility(host::Host& host);
};

}  // namespace sim
