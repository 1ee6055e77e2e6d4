/*
 * Registers the help subcommand with CLI11 and prints what its options ask for: the topic list
 * when no topic is given, otherwise the scenario language as plain text or as Markdown.
 */
#include "tools/sim/commands/HelpCommand.h"

#include <iostream>

#include "tools/sim/scenario/CommandTable.h"
#include "tools/sim/scenario/LanguageReference.h"

namespace sim {

int HelpCommand::run(const Options& options, std::ostream& out) {
  // Returns before markdown is looked at, so the flag has no effect without a topic.
  if (options.topic.empty()) {
    out << "Topics: 'tapdeck-sim help TOPIC' prints one.\n"
           "  language    the scenario language: every command a scenario's lines may use (--markdown: as the\n"
           "              page docs/scenario-language.md)\n"
           "The commands: 'tapdeck-sim --help'; one command's options: 'tapdeck-sim COMMAND --help'.\n";
    return 0;
  }
  // The topic's value is not compared here: the IsMember check on the option is what limits it to
  // language.
  if (options.markdown) {
    out << LanguageReference::markdown();
  } else {
    std::string help = languageHelp();
    // Drops one leading newline, which would print as a blank first line.
    out << (help.starts_with('\n') ? help.substr(1) : help);
  }
  return 0;
}

HelpCommand::Line::Line(CLI::App& app) {
  command_ = app.add_subcommand("help", "Print a reference: 'help language' prints the scenario language; 'help' "
                                        "alone lists the topics");
  command_->add_option("topic", options_.topic, "What to print: language (without one: the topics)")
      ->check(CLI::IsMember({"language"}));
  command_->add_flag("--markdown", options_.markdown,
                     "As a Markdown page, grouped by what the commands act on (docs/scenario-language.md is that page)");
}

}  // namespace sim
