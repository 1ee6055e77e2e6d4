#pragma once

// The extension's toolkit values next to the stand-in's, for tests that feed the shared code stand-in
// values and check what it made.
#include <optional>
#include <ostream>
#include <string>

#include "foundation/Value.h"
#include "toolkit/Toolkit.h"
#include "toolkit/standin/Bridge.h"
#include "ui/Color.h"

namespace tk {

inline void PrintTo(const Text& text, std::ostream* os) { *os << '"' << text.c_str() << '"'; }
inline void PrintTo(const Rect& r, std::ostream* os) {
  *os << "(" << r.x() << ", " << r.y() << ", " << r.width() << ", " << r.height() << ")";
}

}  // namespace tk

namespace standin_values {

inline tk::Value toolkitValue(const foundation::ValuePtr& value) { return tk::standin::wrap<tk::Value>(value); }
inline foundation::ValuePtr standinValue(const tk::Value& value) {
  return tk::standin::shared<const foundation::Value>(value);
}

inline std::string text(const tk::Text& text) { return std::string(text.data(), text.size()); }
inline tk::Optional<tk::Text> toolkitText(const std::optional<std::string>& text) {
  if (!text) return {};
  return tk::Text(tk::TextView(text->data(), text->size()));
}
inline std::optional<std::string> standinText(const tk::Optional<tk::Text>& text) {
  if (!text) return std::nullopt;
  return std::string(text->data(), text->size());
}

inline ui::Color standinColor(const tk::Color& c) { return ui::Color::colorWithRed(c.red, c.green, c.blue, c.alpha); }

}  // namespace standin_values
