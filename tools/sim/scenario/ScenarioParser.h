#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/sim/scenario/Command.h"
#include "tools/sim/scenario/ScenarioError.h"
#include "tools/sim/scenario/Tokenizer.h"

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
  // The same for a line's words: nothing, without a message, for none.
  static std::optional<Command> parseTokens(const std::vector<Token>& tokens, std::string& error);
  // The lines of a text, without their line breaks (LF, CR LF or CR) and without a leading byte order mark.
  static std::vector<std::string_view> lines(std::string_view text);

  // "file:line: message", or "place: message" for a line an `include` brought in.
  static std::string format(std::string_view file, const ScenarioError& error);
};

}  // namespace sim
