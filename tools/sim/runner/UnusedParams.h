#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace sim {

// A warning for each --param value given whose name no ${NAME} of what was read asked for (a typo,
// most likely).
std::vector<std::string> unusedParamWarnings(const std::map<std::string, std::string>& values,
                                             const std::set<std::string>& used);

}  // namespace sim
