#pragma once

#include <CLI/CLI.hpp>
#include <string>
#include <vector>

namespace sim {

// --grep and --grep-invert, each repeatable, each value text or a /regular expression/ (checked here).
void addGrepOptions(CLI::App& command, std::vector<std::string>& grep, std::vector<std::string>& grepInvert);
// --list, --max-failures N and --timeout SECONDS.
void addRunLimitOptions(CLI::App& command, bool& list, int& maxFailures, double& timeoutSeconds);

}  // namespace sim
