#include "tools/sim/commands/HelpCommand.h"

#include <iostream>

#include "tools/sim/scenario/CommandTable.h"
#include "tools/sim/scenario/LanguageReference.h"

namespace sim {

int HelpCommand::run(const Options& options, std::ostream& out) {
  if (options.markdown) {
    out << LanguageReference::markdown();
  } else {
    std::string help = languageHelp();
    out << (help.starts_with('\n') ? help.substr(1) : help);
  }
  return 0;
}

HelpCommand::Line::Line(CLI::App& app) {
  command_ = app.add_subcommand("help", "Print a reference: 'help language' prints the scenario language");
  command_->add_option("topic", options_.topic, "What to print: language")
      ->required()
      ->check(CLI::IsMember({"language"}));
  command_->add_flag("--markdown", options_.markdown,
                     "As a Markdown page, grouped by what the commands act on (docs/scenario-language.md is that page)");
}

}  // namespace sim
