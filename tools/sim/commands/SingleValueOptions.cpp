/*
 * Walks an app and its subcommands, lets the options that take one value repeat while parsing, and
 * afterwards reports the first that did.
 */
#include "tools/sim/commands/SingleValueOptions.h"

namespace sim {

SingleValueOptions::SingleValueOptions(CLI::App& app) { collect(app); }

void SingleValueOptions::collect(CLI::App& app) {
  for (CLI::Option* option : app.get_options()) {
    const bool oneValue = option->get_items_expected_max() == 1 && option->get_type_size_max() == 1;
    // An option with a policy of its own keeps it, so --grep, set to TakeAll, may repeat
    // unreported.
    if (!oneValue || option->get_multi_option_policy() != CLI::MultiOptionPolicy::Throw) continue;
    option->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    options_.push_back(option);
  }
  // The empty filter lists all subcommands; without an argument only the parsed ones would be
  // listed.
  for (CLI::App* command : app.get_subcommands({})) collect(*command);
}

std::optional<std::string> SingleValueOptions::check() const {
  for (const CLI::Option* option : options_) {
    if (option->count() > 1) {
      return option->get_name() + " is given " + std::to_string(option->count()) +
             " times; it takes one value: give it once";
    }
  }
  return std::nullopt;
}

}  // namespace sim
