#pragma once

#include <CLI/CLI.hpp>
#include <optional>
#include <string>
#include <vector>

#include "tools/sim/commands/TestCommand.h"

namespace sim {

// --grep and --grep-invert, each repeatable, each value text or a /regular expression/ (checked here).
void addGrepOptions(CLI::App& command, std::vector<std::string>& grep, std::vector<std::string>& grepInvert);
// --list, --max-failures N and --timeout SECONDS.
void addRunLimitOptions(CLI::App& command, bool& list, int& maxFailures, double& timeoutSeconds);
// Why options given together cannot be carried out (--list with an option that plays or writes what
// a list does not), or nothing.
std::optional<std::string> refusedTogether(const TestCommand::Options& options);

}  // namespace sim
