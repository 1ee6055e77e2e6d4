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

// A group of the table's rows, from the row whose word is `firstWord` up to the next group's first row.
struct CommandGroup {
  std::string_view title;
  std::string_view firstWord;
};
// The groups, in the table's order; the first starts at the table's first row.
std::span<const CommandGroup> commandGroups();
const CommandRow* commandRow(std::string_view word);

// The help text of the language, made from the table.
std::string languageHelp();

}  // namespace sim
