/*
 * Takes repeated --param pairs in two stages: CLI11 checks and unquotes each as it is read, then
 * the list is searched for contradictions once the subcommand is parsed. The pairs stay NAME=VALUE
 * strings in the caller's vector until paramValues makes a map of them, relying on the equals sign
 * that the transform has made sure of.
 */
#include "tools/sim/commands/ParamOptionCli.h"

#include "tools/sim/scenario/Tokenizer.h"

namespace sim {

void addParamOption(CLI::App& command, std::vector<std::string>& given) {
  command
      .add_option("--param", given,
                  "Set ${NAME} in the scenarios' lines to VALUE where no include line sets it (over param lines); "
                  "repeatable, one value a name")
      ->option_text("NAME=VALUE")
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
      // A transform, not a check: the quoted value is given on as its text.
      ->transform(CLI::Validator(
          [](std::string& text) {
            // Splits at the first equals sign, which a name cannot contain: A=b=c gives A the
            // value b=c.
            std::size_t equals = text.find('=');
            if (equals == std::string::npos || !isParameterName(std::string_view(text).substr(0, equals))) {
              return "not NAME=VALUE (NAME: letters, digits and _, not starting with a digit): '" + text + "'";
            }
            std::string error;
            auto value = quotedValue(std::string_view(text).substr(equals + 1), error);
            if (!value) return error + ": '" + text + "'";
            text = text.substr(0, equals + 1) + *value;
            return std::string();
          },
          ""));
  // Holds given by reference, so the vector must outlive parsing.
  command.parse_complete_callback([&given] {
    std::map<std::string, std::string> seen;
    for (const std::string& pair : given) {
      std::size_t equals = pair.find('=');
      auto [earlier, first] = seen.insert({pair.substr(0, equals), pair.substr(equals + 1)});
      // A=1 twice passes, A=1 with A=2 throws.
      if (!first && earlier->second != pair.substr(equals + 1)) {
        throw CLI::ValidationError("--param", earlier->first + " is given two values, " + shown(earlier->second) +
                                                  " and " + shown(pair.substr(equals + 1)) + ": give it one");
      }
    }
  });
}

std::map<std::string, std::string> paramValues(const std::vector<std::string>& given) {
  std::map<std::string, std::string> values;
  for (const std::string& pair : given) {
    std::size_t equals = pair.find('=');
    // Repeated names carry equal values by now, so overwriting loses nothing.
    values[pair.substr(0, equals)] = pair.substr(equals + 1);
  }
  return values;
}

}  // namespace sim
