/*
 * Builds the language page by walking the command table once: each row's help text is cut into
 * forms, and each form becomes a row of a Markdown table. The cut relies on the column layout of
 * the help text, so that layout is part of the contract with the command table. Group headings are
 * slipped in as the walk reaches the row that opens each group.
 */
#include "tools/sim/scenario/LanguageReference.h"

#include "tools/sim/scenario/CommandTable.h"

namespace sim {

namespace {

constexpr std::size_t kDescriptionColumn = 33;  // from 0

std::string trimmed(std::string_view text) {
  std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return "";
  std::size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

// A table cell's text: '|' would end the cell.
std::string cell(std::string_view text) {
  // Only the bar is escaped: "a|b" becomes "a\|b", and other Markdown characters pass through
  // unchanged.
  std::string escaped;
  for (char c : text) {
    if (c == '|') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

}  // namespace

std::vector<LanguageReference::Form> LanguageReference::formsOf(std::string_view help) {
  std::vector<Form> forms;
  while (!help.empty()) {
    std::size_t end = help.find('\n');
    std::string_view line = help.substr(0, end);
    help = end == std::string_view::npos ? std::string_view() : help.substr(end + 1);
    if (trimmed(line).empty()) continue;
    const std::size_t indent = line.find_first_not_of(' ');
    // A deeply indented line continues the form above it; as the first line of a help text there
    // is nothing to continue, so it falls through and starts a form.
    if (indent >= kDescriptionColumn && !forms.empty()) {
      forms.back().description += " " + trimmed(line);
      continue;
    }
    std::size_t split = std::string_view::npos;
    if (line.size() > kDescriptionColumn && line[kDescriptionColumn - 1] == ' ' && line[kDescriptionColumn] != ' ') {
      split = kDescriptionColumn;
    } else {
      // The search starts at the description column, so double spaces inside a short syntax do not
      // split it. A line that ends before that column, such as "  tap X Y", finds no gap and
      // becomes a form with an empty description.
      std::size_t gap = line.find("  ", std::min(line.size(), kDescriptionColumn));
      if (gap != std::string_view::npos) split = line.find_first_not_of(' ', gap);
    }
    if (split == std::string_view::npos) {
      forms.push_back({trimmed(line), ""});
    } else {
      forms.push_back({trimmed(line.substr(0, split)), trimmed(line.substr(split))});
    }
  }
  return forms;
}

std::string LanguageReference::markdown() {
  std::string page =
      "# The scenario language\n\n"
      "Every command a scenario's lines may use, with its arguments and what it does, grouped by what it acts "
      "on. This page is printed by `tapdeck-sim help language --markdown` from the table the simulator reads "
      "scenarios with; renew it after a change to the table with:\n\n"
      "    build/debug/tools/sim/tapdeck-sim help language --markdown > docs/scenario-language.md\n\n"
      "A scenario has one command a line; `#` starts a comment (outside quotes). A text with spaces is written "
      "in double quotes, `\\\"` and `\\\\` inside them standing for `\"` and `\\`: `tap \"Marcus Webb\"`, and "
      "the value of a NAME=VALUE as `include steps/open.scenario WHO=\"anna berg\"`.\n";
  const auto groups = commandGroups();
  const auto table = commandTable();
  // Index of the next group to open. It moves on only when that group's first word turns up, so
  // the groups must stand in the table's order; one that is never met would hold back the headings
  // after it.
  std::size_t next = 0;
  for (const CommandRow& row : table) {
    // The first group takes whatever rows come before the word it names too.
    if (next < groups.size() && (next == 0 || row.word == groups[next].firstWord)) {
      page += "\n## " + std::string(groups[next].title) + "\n\n| command | what it does |\n|---|---|\n";
      ++next;
    }
    for (const Form& form : formsOf(row.help)) {
      page += "| `" + cell(form.syntax) + "` | " + cell(form.description) + " |\n";
    }
  }
  return page;
}

}  // namespace sim
