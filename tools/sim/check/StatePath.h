#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace sim::check {

// A place in the state JSON, written as names joined by dots with bracketed indexes (negative ones
// count from the end) and an optional final `.length`: `sliders[-1].subviews[2].center[0]`,
// `container.frame[1]`, `log.length`.
class StatePath {
 public:
  struct Step {
    enum class Kind {
      Key,     // key: an object's member
      Index,   // index: an array's item, negative from the end
      Length,  // an array's length or an object's key count
    };
    Kind kind = Kind::Key;
    std::string key;
    long index = 0;
  };

  // Nothing, with a message, when the text is not a path.
  static std::optional<StatePath> parse(std::string_view text, std::string& error);

  // The value at the path, or, when some part of it does not exist, a message that says which part
  // is missing and why ("sliders[3] is missing: sliders has 1 item").
  struct Found {
    std::optional<nlohmann::json> value;
    std::string missing;
  };
  Found lookUp(const nlohmann::json& root) const;

  const std::string& text() const { return text_; }
  const std::vector<Step>& steps() const { return steps_; }

 private:
  std::string text_;
  std::vector<Step> steps_;
};

}  // namespace sim::check
