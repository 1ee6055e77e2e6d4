#include "tools/sim/runner/NameFilter.h"

#include <algorithm>

namespace sim {

bool NameFilter::admits(const std::string& name, const std::vector<std::string>& tags) const {
  auto contains = [&](const std::string& text) {
    if (name.find(text) != std::string::npos) return true;
    return std::any_of(tags.begin(), tags.end(), [&](const std::string& tag) { return tag.find(text) != std::string::npos; });
  };
  if (grep_ && !contains(*grep_)) return false;
  if (grepInvert_ && contains(*grepInvert_)) return false;
  return true;
}

std::vector<std::size_t> NameFilter::positionsIn(const std::vector<std::string>& names,
                                                 const std::vector<std::vector<std::string>>& tags) const {
  std::vector<std::size_t> positions;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (admits(names[i], i < tags.size() ? tags[i] : std::vector<std::string>{})) positions.push_back(i);
  }
  return positions;
}

std::string NameFilter::describe() const {
  std::string text;
  if (grep_) text = "--grep '" + *grep_ + "'";
  if (grepInvert_) text += (text.empty() ? "" : " and ") + std::string("--grep-invert '") + *grepInvert_ + "'";
  return text;
}

}  // namespace sim
