#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "tools/sim/scenario/ArgumentReader.h"
#include "tools/sim/scenario/Command.h"

namespace sim {

// One command of the scenario language: the word that starts its lines, its lines of the help text,
// and the step that reads its arguments (answering nothing with a message in the reader when they
// are wrong).
struct CommandRow {
  std::string_view word;
  std::string_view help;
  std::optional<CommandBody> (*parse)(ArgumentReader& reader);
};

// Every command, in the order the help text lists them.
std::span<const CommandRow> commandTable();
const CommandRow* commandRow(std::string_view word);

// The help text of the language, made from the table.
std::string languageHelp();

}  // namespace sim
