/*
 * Tests scenario names with plain, case-sensitive substring searches; positionsIn() runs admits()
 * over a list and describe() rebuilds the options for messages. An absent option puts no limit on
 * the names.
 */
#include "tools/sim/runner/NameFilter.h"

namespace sim {

bool NameFilter::admits(const std::string& name) const {
  if (grep_ && name.find(*grep_) == std::string::npos) return false;
  if (grepInvert_ && name.find(*grepInvert_) != std::string::npos) return false;
  return true;
}

std::vector<std::size_t> NameFilter::positionsIn(const std::vector<std::string>& names) const {
  std::vector<std::size_t> positions;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (admits(names[i])) positions.push_back(i);
  }
  return positions;
}

std::string NameFilter::describe() const {
  std::string text;
  if (grep_) text = "--grep '" + *grep_ + "'";
  // The joining " and " appears when the first option has already written something.
  if (grepInvert_) text += (text.empty() ? "" : " and ") + std::string("--grep-invert '") + *grepInvert_ + "'";
  return text;
}

}  // namespace sim
