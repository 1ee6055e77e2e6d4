#include "tools/sim/scenario/LanguageReference.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/sim/scenario/CommandTable.h"

using sim::LanguageReference;

namespace {

std::vector<std::string> flattened(const std::vector<LanguageReference::Form>& forms) {
  std::vector<std::string> lines;
  for (const LanguageReference::Form& form : forms) lines.push_back(form.syntax + " => " + form.description);
  return lines;
}

}  // namespace

// The help lines' layout: the description at the 34th column, after a syntax that runs past it, or
// going on from the line above.
TEST(LanguageReference, HelpLinesSplitIntoSyntaxAndDescription) {
  struct Case {
    const char* help;
    std::vector<std::string> forms;
  };
  const Case cases[] = {
      {"  present                        present the switcher\n", {"present => present the switcher"}},
      {"  focus first|next|previous|last move the cursor\n", {"focus first|next|previous|last => move the cursor"}},
      {"  tap option M | call|message|mail   touch the M-th option\n",
       {"tap option M | call|message|mail => touch the M-th option"}},
      {"  contacts FILE.vcf [CHOICE]     the favourites (before the host starts;\n"
       "                                 the file next to the scenario)\n"
       "  start                          build the switcher\n",
       {"contacts FILE.vcf [CHOICE] => the favourites (before the host starts; the file next to the scenario)",
        "start => build the switcher"}},
      {"  activate\n", {"activate => "}},
  };
  for (const Case& c : cases) EXPECT_EQ(flattened(LanguageReference::formsOf(c.help)), c.forms) << c.help;
}

// Every row of the table reads as forms of its own command, each with a description, so that a row
// written out of the layout shows here rather than as a garbled page.
TEST(LanguageReference, EveryRowOfTheTableReadsAsFormsOfItsCommand) {
  for (const sim::CommandRow& row : sim::commandTable()) {
    std::vector<LanguageReference::Form> forms = LanguageReference::formsOf(row.help);
    ASSERT_FALSE(forms.empty()) << row.word;
    for (const LanguageReference::Form& form : forms) {
      EXPECT_TRUE(form.syntax == row.word || form.syntax.starts_with(std::string(row.word) + " "))
          << row.word << ": " << form.syntax;
      EXPECT_FALSE(form.description.empty()) << form.syntax;
      EXPECT_EQ(form.syntax.find("  "), std::string::npos) << form.syntax;
    }
  }
}

// Each group starts at a row of the table, in the table's order, so that every group has a heading.
TEST(LanguageReference, GroupsStartAtRowsInTheTablesOrder) {
  std::size_t row = 0;
  const auto table = sim::commandTable();
  for (const sim::CommandGroup& group : sim::commandGroups()) {
    while (row < table.size() && table[row].word != group.firstWord) ++row;
    EXPECT_LT(row, table.size()) << group.title << " starts at '" << group.firstWord << "', not found after the group above";
  }
  const std::string page = LanguageReference::markdown();
  for (const sim::CommandGroup& group : sim::commandGroups()) {
    EXPECT_NE(page.find("\n## " + std::string(group.title) + "\n"), std::string::npos) << group.title;
  }
  EXPECT_NE(page.find("| `tap X Y` | touch a point of the window |\n"), std::string::npos);
  EXPECT_NE(page.find("| `device iphone4\\|iphone5\\|ipad` |"), std::string::npos);
}

// A group holds what its title says: the checks are the expect lines, nothing read before playing.
TEST(LanguageReference, TheChecksAreTheExpectLines) {
  const auto table = sim::commandTable();
  const auto groups = sim::commandGroups();
  bool inChecks = false;
  std::size_t next = 0;
  for (const sim::CommandRow& row : table) {
    if (next < groups.size() && row.word == groups[next].firstWord) inChecks = std::string(groups[next++].title) == "Checks";
    if (inChecks) {
      EXPECT_EQ(std::string(row.word), "expect");
    }
  }
}
