#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sim {

// The reference of the scenario language in Markdown, made from the command table (its rows' help
// lines, under its groups), so that the page docs/scenario-language.md cannot drift from the parser.
class LanguageReference {
 public:
  // One form of a command as its help shows it: "tap X Y" and "touch a point of the window".
  struct Form {
    std::string syntax;
    std::string description;
  };

  // The forms of a row's help text: each line "  SYNTAX  DESCRIPTION", the description from the 34th
  // column or, when the syntax runs past it, after the first two spaces that follow the syntax; a line
  // that starts at the 34th column goes on with the description above it.
  static std::vector<Form> formsOf(std::string_view help);

  // The whole page: a heading, what it covers, then a table of forms for each group.
  static std::string markdown();
};

}  // namespace sim
