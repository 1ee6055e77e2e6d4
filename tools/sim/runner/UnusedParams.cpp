/*
 * Sets the parameter names given against the names used and words one warning for each left over,
 * in the map's sorted name order.
 */
#include "tools/sim/runner/UnusedParams.h"

namespace sim {

std::vector<std::string> unusedParamWarnings(const std::map<std::string, std::string>& values,
                                             const std::set<std::string>& used) {
  std::vector<std::string> warnings;
  for (const auto& [name, value] : values) {
    if (!used.count(name)) warnings.push_back("warning: --param " + name + ": no ${" + name + "} in what was read uses it");
  }
  return warnings;
}

}  // namespace sim
