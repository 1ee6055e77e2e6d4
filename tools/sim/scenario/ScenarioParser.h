#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/sim/scenario/Command.h"
#include "tools/sim/scenario/ScenarioError.h"

namespace sim {

// Turns scenario text into commands, one a line; '#' starts a comment outside quotes. It stops at the
// first bad line and reports it; the commands before that line are kept. Any input is safe: nothing
// in it is trusted, and the work is linear in its length.
class ScenarioParser {
 public:
  struct Result {
    std::vector<Command> commands;
    std::optional<ScenarioError> error;
  };

  static Result parse(std::string_view text);
  // One line without its line break; the command's line is left at 0.
  static std::optional<Command> parseLine(std::string_view line, std::string& error);

  // "file:line: message".
  static std::string format(std::string_view file, const ScenarioError& error);
};

}  // namespace sim
