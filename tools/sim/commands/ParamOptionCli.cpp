#include "tools/sim/commands/ParamOptionCli.h"

#include "tools/sim/scenario/Tokenizer.h"

namespace sim {

void addParamOption(CLI::App& command, std::vector<std::string>& given) {
  command
      .add_option("--param", given,
                  "Set ${NAME} in the scenarios' lines to VALUE where no include line sets it (over param lines); "
                  "repeatable")
      ->option_text("NAME=VALUE")
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
      ->check(CLI::Validator(
          [](std::string& text) {
            std::size_t equals = text.find('=');
            if (equals != std::string::npos && isParameterName(std::string_view(text).substr(0, equals))) return std::string();
            return "not NAME=VALUE (NAME: letters, digits and _, not starting with a digit): '" + text + "'";
          },
          ""));
}

std::map<std::string, std::string> paramValues(const std::vector<std::string>& given) {
  std::map<std::string, std::string> values;
  for (const std::string& pair : given) {
    std::size_t equals = pair.find('=');
    values[pair.substr(0, equals)] = pair.substr(equals + 1);
  }
  return values;
}

}  // namespace sim
