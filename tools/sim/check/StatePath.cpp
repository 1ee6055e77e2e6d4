/*
 * Parses a path such as `sliders[-1].contact_parent` into steps and follows them through a JSON
 * value. Parsing goes from left to right, each round taking a name, its bracketed indexes and then
 * a dot or the end, and it stops at the first mistake with a column counted from 1. The lookup
 * moves a pointer down the document, one step at a time, and keeps the text of the part already
 * covered, so that a failure can name the place where the path broke.
 */
#include "tools/sim/check/StatePath.h"

#include <charconv>

namespace sim::check {

using nlohmann::json;

namespace {

bool isNameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool isNameChar(char c) { return isNameStart(c) || (c >= '0' && c <= '9'); }

std::string column(std::size_t at) { return "column " + std::to_string(at + 1); }

std::string items(std::size_t count) { return std::to_string(count) + (count == 1 ? " item" : " items"); }

}  // namespace

std::optional<StatePath> StatePath::parse(std::string_view text, std::string& error) {
  StatePath path;
  path.text_ = std::string(text);
  std::size_t i = 0;
  for (;;) {
    // This also refuses an empty path and one that ends in a dot: `a.` fails at column 3.
    if (i >= text.size() || !isNameStart(text[i])) {
      error = "path: a name (letters, digits, '_') expected at " + column(i);
      return std::nullopt;
    }
    std::size_t start = i;
    while (i < text.size() && isNameChar(text[i])) ++i;
    std::string name(text.substr(start, i - start));
    bool indexed = false;
    std::vector<Step> indexes;
    while (i < text.size() && text[i] == '[') {
      std::size_t close = text.find(']', i);
      if (close == std::string_view::npos) {
        error = "path: '[' at " + column(i) + " is not closed";
        return std::nullopt;
      }
      std::string_view digits = text.substr(i + 1, close - i - 1);
      long index = 0;
      auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
      // from_chars stops at the first character that does not belong to the number, so the test of
      // `end` is what refuses `[1x]`. A minus sign is accepted, a plus sign is not, and a number
      // too large for long sets `ec`.
      if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) {
        error = "path: the index at " + column(i + 1) + " must be an integer";
        return std::nullopt;
      }
      indexes.push_back({Step::Kind::Index, "", index});
      indexed = true;
      i = close + 1;
    }
    bool last = i == text.size();
    // `length` means the count only as the last part, without an index and after another step, as
    // in `sliders.length`. Alone, as `length[0]` or in `a.length.b` it is an ordinary key.
    if (last && name == "length" && !indexed && !path.steps_.empty()) {
      path.steps_.push_back({Step::Kind::Length, "", 0});
    } else {
      path.steps_.push_back({Step::Kind::Key, std::move(name), 0});
      path.steps_.insert(path.steps_.end(), indexes.begin(), indexes.end());
    }
    if (last) return path;
    if (text[i] != '.') {
      error = "path: '.' or '[' expected at " + column(i);
      return std::nullopt;
    }
    ++i;
  }
}

StatePath::Found StatePath::lookUp(const json& root) const {
  const json* at = &root;
  std::string where;  // the part looked up so far
  auto missing = [&](const std::string& part, const std::string& why) { return Found{std::nullopt, part + " is missing: " + why}; };
  auto owner = [&] { return where.empty() ? std::string("the state") : where; };
  for (const Step& step : steps_) {
    switch (step.kind) {
      case Step::Kind::Key: {
        std::string part = where.empty() ? step.key : where + "." + step.key;
        if (!at->is_object()) return missing(part, owner() + " is " + at->type_name() + ", not an object");
        auto it = at->find(step.key);
        if (it == at->end()) return missing(part, owner() + " has no \"" + step.key + "\"");
        at = &*it;
        where = std::move(part);
        break;
      }
      case Step::Kind::Index: {
        std::string part = where + "[" + std::to_string(step.index) + "]";
        if (!at->is_array()) return missing(part, owner() + " is " + at->type_name() + ", not an array");
        auto size = static_cast<long>(at->size());
        // Negative indexes count from the end: with 3 items, -1 becomes 2, while -4 becomes -1 and
        // is refused by the next test.
        long index = step.index < 0 ? size + step.index : step.index;
        if (index < 0 || index >= size) return missing(part, owner() + " has " + items(at->size()));
        at = &(*at)[static_cast<std::size_t>(index)];
        where = std::move(part);
        break;
      }
      case Step::Kind::Length:
        // An object answers its number of members, even if it has a key named `length` itself.
        if (!at->is_array() && !at->is_object()) {
          return missing(where + ".length", owner() + " is " + at->type_name() + ", which has no length");
        }
        return Found{json(at->size()), ""};
    }
  }
  return Found{*at, ""};
}

}  // namespace sim::check
