// Include lines and ${NAME} parameters, expanded before anything plays, over files held in memory.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "tools/sim/scenario/ScenarioExpansion.h"

namespace cmd = sim::cmd;
namespace fs = std::filesystem;
using sim::ScenarioExpansion;

namespace {

using Files = std::map<std::string, std::string>;
using Params = std::map<std::string, std::string>;

// Expands `files.at(top)` as a scenario given as `top`, reading the others from `files` by path.
ScenarioExpansion::Result expand(const Files& files, const std::string& top, const Params& params = {}) {
  // Looks paths up by their exact text, so expansion has to ask for a tidy path:
  // ../shared/last.scenario named in steps/ is found only as shared/last.scenario. The map is held
  // by reference, which is enough as the reader is used during this call.
  auto read = [&files](const fs::path& path, std::string& reason) -> std::optional<std::string> {
    auto found = files.find(path.string());
    if (found == files.end()) {
      // This reason becomes the end of the error text, as in "cannot read steps/none.scenario: no
      // such file".
      reason = "no such file";
      return std::nullopt;
    }
    return found->second;
  };
  // The scenario goes in as its name, its text and the folder its relative names start from. A top
  // that is not in files makes at() throw.
  return ScenarioExpansion::expand({top, files.at(top), fs::path(top).parent_path()}, params, read);
}

// Each played command as "LINE PLACE: WHAT", PLACE being where an included one was written.
std::vector<std::string> described(const ScenarioExpansion::Result& result) {
  std::vector<std::string> lines;
  for (const sim::Command& command : result.commands) {
    // Stays empty for a kind of command not listed below, which then shows as its line with
    // nothing after the colon.
    std::string what;
    if (const auto* tap = command.as<cmd::TapContact>()) what = "tap contact " + std::to_string(tap->tag);
    if (const auto* log = command.as<cmd::ExpectLog>()) what = "expect log " + log->text;
    if (const auto* contacts = command.as<cmd::Contacts>()) what = "contacts " + contacts->file;
    if (const auto* expect = command.as<cmd::ExpectSnapshot>()) what = "expect snapshot " + expect->file;
    if (const auto* include = command.as<cmd::Include>()) what = "include " + include->file;
    if (command.is<cmd::Present>()) what = "present";
    if (command.is<cmd::Param>()) what = "param";
    if (command.is<cmd::Tags>()) what = "tags";
    std::string place = command.included ? " " + command.included->text() : "";
    lines.push_back(std::to_string(command.line) + place + ": " + what);
  }
  return lines;
}

// The error as "LINE PLACE MESSAGE", with PLACE left out for a fault in the scenario itself. No
// error gives an empty string, so comparing with "" checks for success.
std::string errorText(const ScenarioExpansion::Result& result) {
  if (!result.error) return "";
  std::string where = result.error->place.empty() ? "" : result.error->place + " ";
  return std::to_string(result.error->line) + " " + where + result.error->message;
}

}  // namespace

TEST(ScenarioExpansion, IncludedLinesFollowTheirIncludeLineAndNameTheirOwnPlace) {
  Files files{
      {"suite/call.scenario", "present\n\n# the row\ninclude steps/open.scenario\ntap contact 1\n"},
      {"suite/steps/open.scenario", "tap contact 2\ninclude deeper/more.scenario\n"},
      {"suite/steps/deeper/more.scenario", "expect log \"x\"\n"},
  };
  auto result = expand(files, "suite/call.scenario");
  ASSERT_FALSE(result.error) << errorText(result);
  // Include lines stay in the list as commands, each followed by what its file holds. The chain of
  // places runs from the nearest include line outwards.
  EXPECT_EQ(described(result),
            (std::vector<std::string>{
                "1: present",
                "4: include steps/open.scenario",
                "4 suite/steps/open.scenario:1 (included from suite/call.scenario:4): tap contact 2",
                "4 suite/steps/open.scenario:2 (included from suite/call.scenario:4): include deeper/more.scenario",
                "4 suite/steps/deeper/more.scenario:1 (included from suite/steps/open.scenario:2, included from "
                "suite/call.scenario:4): expect log x",
                "5: tap contact 1",
            }));
  // Files are listed in the order they are reached, without the scenario itself.
  EXPECT_EQ(result.includedFiles,
            (std::vector<fs::path>{"suite/steps/open.scenario", "suite/steps/deeper/more.scenario"}));
}

// The files an included file names are next to it; the commands name them from the scenario's folder.
TEST(ScenarioExpansion, NamesInAnIncludedFileAreRelativeToItsFolder) {
  Files files{
      {"call.scenario", "contacts people.vcf\ninclude steps/check.scenario\n"},
      {"steps/check.scenario", "contacts ../people.vcf\nexpect snapshot row.png\nexpect snapshot /refs/row.png\n"
                               "include ../shared/last.scenario\n"},
      {"shared/last.scenario", "expect snapshot pictures/last.png\n"},
  };
  // From steps/, ../people.vcf comes back to people.vcf and row.png becomes steps/row.png, while
  // the absolute /refs/row.png stays as it is. For the file in shared/ it is that folder that
  // counts, not the folder of the file including it.
  auto result = expand(files, "call.scenario");
  ASSERT_FALSE(result.error) << errorText(result);
  std::vector<std::string> files_named;
  for (const sim::Command& command : result.commands) {
    if (const auto* contacts = command.as<cmd::Contacts>()) files_named.push_back(contacts->file);
    if (const auto* expect = command.as<cmd::ExpectSnapshot>()) files_named.push_back(expect->file);
  }
  EXPECT_EQ(files_named, (std::vector<std::string>{"people.vcf", "people.vcf", "steps/row.png", "/refs/row.png",
                                                   "shared/pictures/last.png"}));
}

TEST(ScenarioExpansion, ErrorsNameTheChainOfIncludeLines) {
  struct Case {
    const char* name;
    Files files;
    std::string error;
    // True for include loops and for parameters without a value; false for a line that cannot be
    // read, a file that cannot be read and a badly written ${.
    bool stopsTheRun;
  };
  // Each expected text begins with the line in call.scenario that leads to the fault, however deep
  // the fault lies.
  const std::vector<Case> cases = {
      {"a bad line in an included file",
       {{"call.scenario", "present\ninclude steps/a.scenario\n"}, {"steps/a.scenario", "present\njump\n"}},
       "2 steps/a.scenario:2 (included from call.scenario:2) unknown command 'jump'",
       false},
      {"a file that cannot be read",
       {{"call.scenario", "include steps/none.scenario\n"}},
       "1 include: cannot read steps/none.scenario: no such file",
       false},
      {"a file that includes itself",
       {{"call.scenario", "present\ninclude call.scenario\n"}},
       "2 include loop: call.scenario -> call.scenario",
       true},
      {"a loop through two files",
       {{"call.scenario", "present\ninclude steps/a.scenario\n"},
        {"steps/a.scenario", "present\ninclude b.scenario\n"},
        {"steps/b.scenario", "include ./a.scenario\n"}},
       "2 steps/b.scenario:1 (included from steps/a.scenario:2, included from call.scenario:2) include loop: "
       "call.scenario -> steps/a.scenario -> steps/b.scenario -> steps/a.scenario",
       true},
      {"a parameter without a value in an included file",
       {{"call.scenario", "include steps/a.scenario\n"}, {"steps/a.scenario", "present\ntap contact ${ROW}\n"}},
       "1 steps/a.scenario:2 (included from call.scenario:1) parameter ROW has no value (give it by include ... "
       "ROW=VALUE, --param ROW=VALUE or a 'param ROW=VALUE' line)",
       true},
      {"a ${ without its }",
       {{"call.scenario", "tap contact ${ROW\n"}},
       "1 ${ without its } (write $${ for ${ itself)",
       false},
      {"a name that is no parameter's",
       {{"call.scenario", "tap contact ${2x}\n"}},
       "1 ${2x}: '2x' is not a parameter name (letters, digits and _, not starting with a digit)",
       false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    auto result = expand(test.files, "call.scenario");
    EXPECT_EQ(errorText(result), test.error);
    EXPECT_EQ(result.errorStopsTheRun, test.stopsTheRun);
  }
}

// Past a fault that stops the run, the expansion goes on, so that every one of them is named; the error
// is the first of them, even before a line that cannot be read.
TEST(ScenarioExpansion, EveryFaultThatStopsTheRunIsNamed) {
  Files files{{"call.scenario", "tap contact ${A}\ninclude steps/a.scenario\ninclude call.scenario\n"
                                "tap contact ${A}\njump\ntap contact ${B}\n"},
              {"steps/a.scenario", "present\ntap contact ${C}\n"}};
  auto result = expand(files, "call.scenario");
  std::vector<std::string> faults;
  for (const sim::ScenarioError& fault : result.runFaults) {
    // Cuts the advice in brackets off the message only, so the "(included from ...)" of the place
    // survives. A message without " (", like the loop's, is kept whole, as find() then gives npos.
    faults.push_back(std::to_string(fault.line) + " " + fault.place + (fault.place.empty() ? "" : " ") +
                     fault.message.substr(0, fault.message.find(" (")));
  }
  EXPECT_EQ(faults, (std::vector<std::string>{
                        "1 parameter A has no value",
                        "2 steps/a.scenario:2 (included from call.scenario:2) parameter C has no value",
                        "3 include loop: call.scenario -> call.scenario",
                        "4 parameter A has no value",
                    }));
  EXPECT_TRUE(result.errorStopsTheRun);
  // The error must be there before the next line reads through it.
  ASSERT_TRUE(result.error);
  EXPECT_EQ(result.error->line, 1);
}

// A chain of includes as deep as allowed plays its last line; one file deeper is refused at the
// scenario's line that starts the chain, before anything plays, whatever the depth (5,000 deep too).
TEST(ScenarioExpansion, IncludesNestedTooDeepAreRefusedAtTheLineThatStartsThem) {
  // Builds call.scenario and the files d1 to dN, where each includes the next and the last one
  // taps. The inner include lines leave out steps/ because they are read from that folder. For a
  // depth of 1 the loop adds nothing and d1 is the file that taps.
  auto chain = [](std::size_t depth) {
    Files files{{"call.scenario", "present\ninclude steps/d1.scenario\n"}};
    for (std::size_t i = 1; i < depth; ++i) {
      files["steps/d" + std::to_string(i) + ".scenario"] = "include d" + std::to_string(i + 1) + ".scenario\n";
    }
    files["steps/d" + std::to_string(depth) + ".scenario"] = "tap contact 1\n";
    return files;
  };
  // Taken from the code rather than written as a number, so the test follows the limit if it
  // changes.
  const std::size_t deepest = ScenarioExpansion::kDeepestInclude;
  auto allowed = expand(chain(deepest), "call.scenario");
  EXPECT_EQ(errorText(allowed), "");
  // Calling back() on an empty list is undefined, so the test stops here if nothing was expanded.
  ASSERT_FALSE(allowed.commands.empty());
  EXPECT_NE(allowed.commands.back().as<cmd::TapContact>(), nullptr);
  // One entry for each include line on the way down: d1 has one, from call.scenario, and the
  // deepest file has as many as the limit.
  EXPECT_EQ(allowed.commands.back().included->includedFrom.size(), deepest);

  const std::string next = std::to_string(deepest + 1);
  // Both depths give the same message, since the file refused is the first one past the limit
  // however many follow. The explicit size_t keeps both values in the braces of one type.
  for (std::size_t depth : {deepest + 1, std::size_t{5000}}) {
    SCOPED_TRACE(depth);
    auto refused = expand(chain(depth), "call.scenario");
    EXPECT_EQ(errorText(refused), "2 includes nest more than " + std::to_string(deepest) +
                                      " files deep from this line (the next: steps/d" + next +
                                      ".scenario, included from steps/d" + std::to_string(deepest) + ".scenario:1)");
    EXPECT_TRUE(refused.errorStopsTheRun);
  }
}

// A name has one value in one place: two param lines that differ are refused at the second; the same
// value twice is no conflict. The names asked for are known, whatever gave their values.
TEST(ScenarioExpansion, AParamLineGivesANameOneValue) {
  auto twice = expand({{"call.scenario", "param ROW=1\npresent\nparam ROW=2\ntap contact ${ROW}\n"}}, "call.scenario");
  EXPECT_EQ(errorText(twice), "3 param ROW has two values: '1' at line 1 and '2' here");
  auto inIncluded = expand({{"call.scenario", "include steps/a.scenario\n"},
                            {"steps/a.scenario", "param ROW=1\nparam ROW=\"two\"\n"}},
                           "call.scenario");
  EXPECT_EQ(errorText(inIncluded), "1 steps/a.scenario:2 (included from call.scenario:1) param ROW has two values: "
                                   "'1' at line 1 and 'two' here");
  auto same = expand({{"call.scenario", "param ROW=1\nparam ROW=1\ninclude steps/a.scenario ROW=${ROW}\n"},
                      {"steps/a.scenario", "tap contact ${ROW}\nexpect log \"${WHO}\"\n"}},
                     "call.scenario", {{"WHO", "anna berg"}, {"TYPO", "1"}});
  EXPECT_EQ(errorText(same), "");
  // TYPO was given but no line asks for it, so it is absent; WHO counts although only the included
  // file uses it.
  EXPECT_EQ(same.usedParameters, (std::set<std::string>{"ROW", "WHO"}));
}

// A file included twice, one after the other, is no loop.
TEST(ScenarioExpansion, TheSameFileTwiceInARowIsNoLoop) {
  Files files{{"call.scenario", "include steps/a.scenario\ninclude steps/a.scenario\n"}, {"steps/a.scenario", "present\n"}};
  auto result = expand(files, "call.scenario");
  EXPECT_FALSE(result.error) << errorText(result);
  // Two include lines and the present that each of them brings.
  EXPECT_EQ(result.commands.size(), 4u);
}

TEST(ScenarioExpansion, AValueComesFromTheIncludeLineThenTheRunThenAParamLine) {
  struct Case {
    // The call is the text of call.scenario, the step that of steps/tap.scenario, and the row is
    // the contact expected to be tapped in the end.
    const char* name;
    std::string call;
    std::string step;
    Params params;
    long row;
  };
  // The include line wins over the run's value, which wins over param lines; among param lines the
  // included file's own wins over the including file's. Values are joined as text: BASE=5 in
  // ${BASE}1 gives row 51, not 6.
  const std::vector<Case> cases = {
      {"a param line alone", "param ROW=1\ninclude steps/tap.scenario\n", "tap contact ${ROW}\n", {}, 1},
      {"a param line after its use", "include steps/tap.scenario\nparam ROW=1\n", "tap contact ${ROW}\n", {}, 1},
      {"the run's value over a param line", "param ROW=1\ninclude steps/tap.scenario\n", "tap contact ${ROW}\n",
       {{"ROW", "2"}}, 2},
      {"the include line's over the run's", "param ROW=1\ninclude steps/tap.scenario ROW=3\n", "tap contact ${ROW}\n",
       {{"ROW", "2"}}, 3},
      {"the included file's own param line over the including one's", "param ROW=1\ninclude steps/tap.scenario\n",
       "param ROW=4\ntap contact ${ROW}\n", {}, 4},
      {"the include line's over the included file's param line", "include steps/tap.scenario ROW=3\n",
       "param ROW=4\ntap contact ${ROW}\n", {}, 3},
      {"an include line's value made of another", "param BASE=5\ninclude steps/tap.scenario ROW=${BASE}1\n",
       "tap contact ${ROW}\n", {}, 51},
      {"the nearest include line's", "include steps/tap.scenario ROW=3\n",
       "include inner.scenario ROW=6\n", {}, 6},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // inner.scenario is there for every case but read only by the last, where ROW=6 on the nearer
    // include line beats ROW=3 on the outer one.
    Files files{{"call.scenario", test.call},
                {"steps/tap.scenario", test.step},
                {"steps/inner.scenario", "tap contact ${ROW}\n"}};
    auto result = expand(files, "call.scenario", test.params);
    ASSERT_FALSE(result.error) << errorText(result);
    std::vector<long> tapped;
    for (const sim::Command& command : result.commands) {
      if (const auto* tap = command.as<cmd::TapContact>()) tapped.push_back(tap->tag);
    }
    // Compares the whole list, so a second tap would fail the case as surely as a wrong row.
    EXPECT_EQ(tapped, std::vector<long>{test.row});
  }
}

TEST(ScenarioExpansion, ValuesGoIntoAnyArgumentAsTextAndDollarDollarBraceWritesDollarBrace) {
  // NAME's value has a space, so the whole NAME=VALUE is quoted to stay one argument.
  Files files{{"call.scenario",
               "param \"NAME=Ada Okafor\"\nparam CHEAP=$${NOT}\n"
               "expect log \"${NAME} has ${N} rows, $${N} and $$ stay\"\nexpect log \"${CHEAP}\"\n"}};
  // N's value is itself written ${N}, which shows that a value put in is not expanded again;
  // otherwise this would never settle.
  auto result = expand(files, "call.scenario", {{"N", "${N}"}});
  ASSERT_FALSE(result.error) << errorText(result);
  // In a log line $${N} turns into ${N}, while $$ with no brace after it stays. CHEAP's value
  // arrives with both dollars, just as its param line wrote it.
  EXPECT_EQ(described(result), (std::vector<std::string>{"1: param", "2: param",
                                                         "3: expect log Ada Okafor has ${N} rows, ${N} and $$ stay",
                                                         "4: expect log $${NOT}"}));
}

// Nothing of a scenario with a parameter without a value plays: its error is found before the first line.
TEST(ScenarioExpansion, AParameterWithoutAValueIsFoundBeforeAnythingPlays) {
  auto result = expand({{"call.scenario", "present\nwait 1\ntap contact ${ROW}\n"}}, "call.scenario");
  ASSERT_TRUE(result.error);
  EXPECT_EQ(result.error->line, 3);
  EXPECT_TRUE(result.errorStopsTheRun);
}

TEST(ScenarioExpansion, TagsComeFromTheScenarioAndItsIncludedFiles) {
  // An included file's tags take their place where its include line stands, so row comes between
  // calls and slow. ${KIND} is filled in before the tags are gathered.
  Files files{{"call.scenario", "tags smoke calls\ninclude steps/a.scenario\ntags ${KIND}\n"},
              {"steps/a.scenario", "tags row\n"}};
  auto result = expand(files, "call.scenario", {{"KIND", "slow"}});
  ASSERT_FALSE(result.error) << errorText(result);
  EXPECT_EQ(result.tags, (std::vector<std::string>{"smoke", "calls", "row", "slow"}));
}
