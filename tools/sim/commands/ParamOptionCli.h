#pragma once

#include <CLI/CLI.hpp>
#include <map>
#include <string>
#include <vector>

namespace sim {

// --param NAME=VALUE of `run` and `test` (repeatable), as given into `given`; NAME="VALUE" is taken
// as a scenario line takes it. One name given two values is refused.
void addParamOption(CLI::App& command, std::vector<std::string>& given);
// The values by name.
std::map<std::string, std::string> paramValues(const std::vector<std::string>& given);

}  // namespace sim
