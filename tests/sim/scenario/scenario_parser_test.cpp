/*
 * Feeds scenario text to the parser and checks the commands or the error message that come out.
 * Tests of single lines go through parseLine, with parsedOne unwrapping the result wherever a line
 * should be accepted; the tests about line numbers, the byte order mark and stopping at an error
 * go through parse. A command holds one of many types, so Flatten reduces it to a Flat whose
 * fields one loop can compare with a table row. Arguments that Flat leaves out, such as the value
 * of a set line, are checked in tests of their own. The tests share no state and can run in any
 * order.
 */
#include <gtest/gtest.h>

#include "tools/sim/scenario/ScenarioParser.h"

namespace check = sim::check;
namespace cmd = sim::cmd;
using sim::Command;
using sim::ScenarioParser;

namespace {

// Which command a line became, with its arguments laid out flat for the tables below.
enum class Kind {
  // Some command types give two kinds here, picked by a flag in the command: cellFirst separates
  // Dismiss from DismissCellFirst, and visible separates the Visible kinds from the Hidden ones. A
  // row can then check the flag through its kind alone.
  Device, Contacts, Orientation, Start, Present, Dismiss, DismissCellFirst, NewRoot, TapContact, TapContactNamed,
  TapOption, TapOptionNamed, TapPoint, Scroll, DragCard, ScrollCards, Wait, WaitIdle, Set, Unset, SettingsNone,
  SettingsGarbage, Snapshot, State, ExpectOpen, ExpectNoOpen, ExpectLog, ExpectState, ExpectSnapshot,
  TapLabel, ExpectVisible, ExpectHidden, WaitUntilVisible, WaitUntilHidden, Focus, Activate, ExpectFocus, Tree,
  Include, Param, Tags,
};

// The fields stand in the same order as in GoodLine, so an overload of Flatten and a table row put
// an argument in the same place. An argument that the command lacks stays 0 or empty, which is
// also what a row gets when it stops early.
struct Flat {
  // Not explicit, so that the overloads below can return a bare braced list. Only the kind is
  // required: {Kind::Start} gives 0, 0, 0 and an empty text.
  Flat(Kind kind_, long number_ = 0, double x_ = 0, double y_ = 0, std::string text_ = "")
      : kind(kind_), number(number_), x(x_), y(y_), text(std::move(text_)) {}
  Kind kind;
  long number;
  double x;
  double y;
  std::string text;
};

// std::visit needs an overload for each type the command body can hold, so a new command type
// stops this from compiling until it gets a line here and, usually, a Kind. Whole numbers go to
// number, measures such as offsets and seconds to x, names and files to text.
struct Flatten {
  Flat operator()(const cmd::Device& c) const { return {Kind::Device, 0, 0, 0, c.name}; }
  // The choice of contacts is not carried over, so a row passes whatever the choice is;
  // ContactsTakesAllUnlessAChoiceIsGiven checks it.
  Flat operator()(const cmd::Contacts& c) const { return {Kind::Contacts, 0, 0, 0, c.file}; }
  Flat operator()(const cmd::Orientation& c) const { return {Kind::Orientation, c.value}; }
  Flat operator()(const cmd::Start&) const { return {Kind::Start}; }
  Flat operator()(const cmd::Present&) const { return {Kind::Present}; }
  // The inner conditional picks the kind; the braces then build a Flat with no arguments, as the
  // flag is already told by the kind.
  Flat operator()(const cmd::Dismiss& c) const { return {c.cellFirst ? Kind::DismissCellFirst : Kind::Dismiss}; }
  Flat operator()(const cmd::NewRoot&) const { return {Kind::NewRoot}; }
  Flat operator()(const cmd::TapContact& c) const { return {Kind::TapContact, c.tag}; }
  Flat operator()(const cmd::TapContactNamed& c) const { return {Kind::TapContactNamed, 0, 0, 0, c.name}; }
  Flat operator()(const cmd::TapOption& c) const { return {Kind::TapOption, c.number}; }
  Flat operator()(const cmd::TapOptionNamed& c) const { return {Kind::TapOptionNamed, 0, 0, 0, c.action}; }
  Flat operator()(const cmd::TapPoint& c) const { return {Kind::TapPoint, 0, c.x, c.y}; }
  Flat operator()(const cmd::Scroll& c) const { return {Kind::Scroll, 0, c.offset}; }
  Flat operator()(const cmd::DragCard& c) const { return {Kind::DragCard, 0, c.offset}; }
  Flat operator()(const cmd::ScrollCards& c) const { return {Kind::ScrollCards, 0, c.offset}; }
  Flat operator()(const cmd::Wait& c) const { return {Kind::Wait, 0, c.seconds}; }
  Flat operator()(const cmd::WaitIdle&) const { return {Kind::WaitIdle}; }
  // Carries the key alone. The value has a type of its own that no field here can hold, so
  // SetConvertsItsValue compares it.
  Flat operator()(const cmd::Set& c) const { return {Kind::Set, 0, 0, 0, c.key}; }
  Flat operator()(const cmd::Unset& c) const { return {Kind::Unset, 0, 0, 0, c.key}; }
  Flat operator()(const cmd::SettingsNone&) const { return {Kind::SettingsNone}; }
  Flat operator()(const cmd::SettingsGarbage&) const { return {Kind::SettingsGarbage}; }
  Flat operator()(const cmd::Snapshot& c) const { return {Kind::Snapshot, 0, 0, 0, c.file}; }
  Flat operator()(const cmd::State& c) const { return {Kind::State, 0, 0, 0, c.file}; }
  Flat operator()(const cmd::ExpectOpen& c) const { return {Kind::ExpectOpen, 0, 0, 0, c.url}; }
  Flat operator()(const cmd::ExpectNoOpen&) const { return {Kind::ExpectNoOpen}; }
  Flat operator()(const cmd::ExpectLog& c) const { return {Kind::ExpectLog, 0, 0, 0, c.text}; }
  // Carries the path as text and leaves out the operator and the expected value, which
  // ReadsStateExpectations checks on the command itself.
  Flat operator()(const cmd::ExpectState& c) const { return {Kind::ExpectState, 0, 0, 0, c.pathText}; }
  // The permitted difference in percent travels in x: "pictures/row.png 2.5" gives x = 2.5, and a
  // line without a percentage gives 0.
  Flat operator()(const cmd::ExpectSnapshot& c) const { return {Kind::ExpectSnapshot, 0, c.maxDiffPercent, 0, c.file}; }
  // number tells which of several elements with the same label is meant. It is 0 when the line
  // names none, which cannot be mistaken for a written number, since those count from 1.
  Flat operator()(const cmd::TapLabel& c) const { return {Kind::TapLabel, c.number, 0, 0, c.label}; }
  Flat operator()(const cmd::ExpectVisible& c) const {
    return {c.visible ? Kind::ExpectVisible : Kind::ExpectHidden, 0, 0, 0, c.label};
  }
  Flat operator()(const cmd::WaitUntil& c) const {
    // The time limit goes into x. A line without "within" must arrive with 10 here, so the default
    // is part of what the table checks.
    return {c.visible ? Kind::WaitUntilVisible : Kind::WaitUntilHidden, 0, c.within, 0, c.label};
  }
  // The move is compared by its underlying number, which ties the table to the order of the enum:
  // first is 0, next 1, previous 2 and last 3. Reordering that enum breaks the focus rows even if
  // the parsing is right.
  Flat operator()(const cmd::Focus& c) const { return {Kind::Focus, static_cast<long>(c.move)}; }
  Flat operator()(const cmd::Activate&) const { return {Kind::Activate}; }
  Flat operator()(const cmd::ExpectFocus& c) const { return {Kind::ExpectFocus, 0, 0, 0, c.label}; }
  Flat operator()(const cmd::Tree& c) const { return {Kind::Tree, 0, 0, 0, c.file}; }
  // The number of NAME=VALUE pairs or tags; the text: the file, the parameter's name=value, the tags joined.
  Flat operator()(const cmd::Include& c) const {
    return {Kind::Include, static_cast<long>(c.parameters.size()), 0, 0, c.file};
  }
  // Joined again with "=" so that one text covers both halves: "param ROW=a=b" must come back as
  // ROW=a=b, with nothing lost after the second sign.
  Flat operator()(const cmd::Param& c) const { return {Kind::Param, 0, 0, 0, c.name + "=" + c.value}; }
  Flat operator()(const cmd::Tags& c) const {
    std::string joined;
    // The comma goes in only once joined holds something, so "smoke" and "call" give "smoke,call"
    // with none in front. The parentheses are needed, because + binds tighter than the
    // conditional.
    for (const std::string& word : c.words) joined += (joined.empty() ? "" : ",") + word;
    return {Kind::Tags, static_cast<long>(c.words.size()), 0, 0, joined};
  }
};

// The only way from a Command to a Flat; visit picks the overload by the type the body holds at
// run time.
Flat flat(const Command& command) { return std::visit(Flatten{}, command.body); }

// An aggregate with defaults, so a row lists its values up to the last one that matters: {"tap
// contact 7", Kind::TapContact, 7} leaves x and y at 0 and text empty. To give a text, the three
// numbers before it must be written out.
struct GoodLine {
  const char* line;
  Kind kind;
  long number = 0;
  double x = 0;
  double y = 0;
  const char* text = "";
};

// For lines that should be accepted. A refusal is recorded as a failure with the line and the
// parser's message, and the caller still gets a command to work with. EXPECT is used because
// gtest's ASSERT macros return without a value and so cannot stand in a function that returns one.
Command parsedOne(const std::string& line) {
  std::string error;
  auto command = ScenarioParser::parseLine(line, error);
  EXPECT_TRUE(command) << line << ": " << error;
  return command.value_or(Command{0, cmd::Start{}});
}

}  // namespace

// Set and state expectations have no rows here, because their typed values do not fit into a Flat;
// the next two tests cover them.
TEST(ScenarioParser, ReadsEveryCommand) {
  // Several rows come in pairs that show what decides the reading. Quotes turn a tag into a name:
  // 7 gives number 7, "7" gives the text 7. Orientation words become numbers, portrait 1 and
  // landscape 3. A tolerance of 0 reads the same as none, and a state or tree line without a file
  // leaves the text empty. In the row with a comment, both the leading spaces and everything from
  // the # on must vanish.
  const GoodLine lines[] = {
      {"device ipad", Kind::Device, 0, 0, 0, "ipad"},
      {"contacts people.vcf", Kind::Contacts, 0, 0, 0, "people.vcf"},
      {"contacts \"my people.vcf\" \"Ada Okafor, Bea\"", Kind::Contacts, 0, 0, 0, "my people.vcf"},
      {"orientation 2", Kind::Orientation, 2},
      {"orientation portrait", Kind::Orientation, 1},
      {"orientation landscape", Kind::Orientation, 3},
      {"start", Kind::Start},
      {"present", Kind::Present},
      {"dismiss", Kind::Dismiss},
      {"dismiss cell-first", Kind::DismissCellFirst},
      {"new-root", Kind::NewRoot},
      {"tap contact 7", Kind::TapContact, 7},
      {"tap contact \"Ana Lucía\"", Kind::TapContactNamed, 0, 0, 0, "Ana Lucía"},
      {"tap contact \"7\"", Kind::TapContactNamed, 0, 0, 0, "7"},
      {"tap option 1", Kind::TapOption, 1},
      {"tap option call", Kind::TapOptionNamed, 0, 0, 0, "call"},
      {"tap option message", Kind::TapOptionNamed, 0, 0, 0, "message"},
      {"tap option mail", Kind::TapOptionNamed, 0, 0, 0, "mail"},
      {"tap 12.5 -3", Kind::TapPoint, 0, 12.5, -3},
      {"scroll 100", Kind::Scroll, 0, 100},
      {"drag-card -40.5", Kind::DragCard, 0, -40.5},
      {"scroll-cards 1e2", Kind::ScrollCards, 0, 100},
      {"wait 0.25", Kind::Wait, 0, 0.25},
      {"wait idle", Kind::WaitIdle},
      {"expect open tel://5550192", Kind::ExpectOpen, 0, 0, 0, "tel://5550192"},
      {"expect open \"mailto://a b\"", Kind::ExpectOpen, 0, 0, 0, "mailto://a b"},
      {"expect no-open", Kind::ExpectNoOpen},
      {"expect log \"[-] Tapdeck : Items removed.\"", Kind::ExpectLog, 0, 0, 0, "[-] Tapdeck : Items removed."},
      {"expect snapshot row.png", Kind::ExpectSnapshot, 0, 0, 0, "row.png"},
      {"expect snapshot pictures/row.png 2.5", Kind::ExpectSnapshot, 0, 2.5, 0, "pictures/row.png"},
      {"expect snapshot row.png 0", Kind::ExpectSnapshot, 0, 0, 0, "row.png"},
      {"unset isActive", Kind::Unset, 0, 0, 0, "isActive"},
      {"settings none", Kind::SettingsNone},
      {"settings garbage", Kind::SettingsGarbage},
      {"snapshot out/a.png", Kind::Snapshot, 0, 0, 0, "out/a.png"},
      {"state", Kind::State},
      {"  state s.json   # trailing comment", Kind::State, 0, 0, 0, "s.json"},
      // By what the screen shows.
      {"tap \"Call Marcus Webb\"", Kind::TapLabel, 0, 0, 0, "Call Marcus Webb"},
      {"tap \"Mail\" 2", Kind::TapLabel, 2, 0, 0, "Mail"},
      {"expect visible \"Mail\"", Kind::ExpectVisible, 0, 0, 0, "Mail"},
      {"expect hidden \"Zoë Ångström\"", Kind::ExpectHidden, 0, 0, 0, "Zoë Ångström"},
      {"wait until visible \"Message Marcus Webb\"", Kind::WaitUntilVisible, 0, 10, 0, "Message Marcus Webb"},
      {"wait until hidden \"Mail\" within 2.5", Kind::WaitUntilHidden, 0, 2.5, 0, "Mail"},
      {"focus first", Kind::Focus, 0},
      {"focus next", Kind::Focus, 1},
      {"focus previous", Kind::Focus, 2},
      {"focus last", Kind::Focus, 3},
      {"activate", Kind::Activate},
      {"expect focus \"Safari\"", Kind::ExpectFocus, 0, 0, 0, "Safari"},
      {"tree", Kind::Tree},
      {"tree views.txt", Kind::Tree, 0, 0, 0, "views.txt"},
      {"include steps/open.scenario", Kind::Include, 0, 0, 0, "steps/open.scenario"},
      {"include steps/open.scenario ROW=2 \"NAME=Ada Okafor\" EMPTY=", Kind::Include, 3, 0, 0, "steps/open.scenario"},
      {"param ROW=2", Kind::Param, 0, 0, 0, "ROW=2"},
      {"param ROW=a=b", Kind::Param, 0, 0, 0, "ROW=a=b"},
      {"param \"NAME=Ada Okafor\"", Kind::Param, 0, 0, 0, "NAME=Ada Okafor"},
      {"tags smoke call", Kind::Tags, 2, 0, 0, "smoke,call"},
  };
  for (const GoodLine& expected : lines) {
    // Adds the scenario line to any failure in this pass, as the checks below would otherwise show
    // only the differing values.
    SCOPED_TRACE(expected.line);
    Flat command = flat(parsedOne(expected.line));
    EXPECT_EQ(command.kind, expected.kind);
    EXPECT_EQ(command.number, expected.number);
    // Exact comparison of doubles works because the numbers in the table, such as 12.5, -40.5 and
    // 0.25, have exact binary forms. A row with 0.1 would also depend on how the parser rounds.
    EXPECT_EQ(command.x, expected.x);
    EXPECT_EQ(command.y, expected.y);
    EXPECT_EQ(command.text, expected.text);
  }
}

// The spelling of the value decides its type: true and false become booleans, 80 an integer, 0.5 a
// real, and quoted text a string.
TEST(ScenarioParser, SetConvertsItsValue) {
  using foundation::Value;
  // The quoted rows check that a # inside quotes does not begin a comment, that \" stands for a
  // quote character, and that "" is a value, the empty string, rather than a missing argument. The
  // C++ escapes come on top: \\\" in the source is \" in the scenario line.
  const std::pair<const char*, foundation::ValuePtr> cases[] = {
      {"set isActive true", Value::boolean(true)},
      {"set isActive false", Value::boolean(false)},
      {"set contactSize 80", Value::integer(80)},
      {"set contactSize -3", Value::integer(-3)},
      {"set contactAlpha 0.5", Value::real(0.5)},
      {"set labelSize \"12 # not a comment\"", Value::string("12 # not a comment")},
      {"set labelSize \"say \\\"hi\\\"\"", Value::string("say \"hi\"")},
      {"set labelSize \"\"", Value::string("")},
  };
  for (const auto& [line, value] : cases) {
    SCOPED_TRACE(line);
    Command command = parsedOne(line);
    const auto* set = command.as<cmd::Set>();
    // Both pointers are checked with ASSERT because they are dereferenced next. A failure here
    // ends the whole test, so the rows after it are not tried.
    ASSERT_TRUE(set);
    ASSERT_TRUE(set->value);
    // Compares what the pointers refer to. The pointers themselves always differ, since the table
    // built its own values.
    EXPECT_EQ(*set->value, *value);
  }
}

TEST(ScenarioParser, ReadsStateExpectations) {
  using check::CompareOp;
  struct Case {
    const char* line;
    const char* path;
    CompareOp op;
    // Kept as JSON so that one column can hold numbers, texts, booleans and null, and so that the
    // type can be checked besides the value.
    nlohmann::json expected;
  };
  // The rows cover each of the operators ==, !=, <, <=, >, >= and ~=, and paths with negative and
  // chained indexes. The spelling of a number matters: 0 must stay an integer, while 1e1 must
  // become the floating-point number 10.0.
  const Case cases[] = {
      {"expect sliders[-1].contact_parent == 2", "sliders[-1].contact_parent", CompareOp::Equal, 2},
      {"expect sliders[-1].subviews[2].center[0] ~= 32.5", "sliders[-1].subviews[2].center[0]", CompareOp::About, 32.5},
      {"expect container.frame[1] != null", "container.frame[1]", CompareOp::NotEqual, nullptr},
      {"expect log.length >= 1", "log.length", CompareOp::GreaterOrEqual, 1},
      {"expect sliders[0].scroll_enabled == false", "sliders[0].scroll_enabled", CompareOp::Equal, false},
      {"expect sliders[0].in_window == true", "sliders[0].in_window", CompareOp::Equal, true},
      {"expect device.name == \"iphone5\"", "device.name", CompareOp::Equal, "iphone5"},
      {"expect time < 1e1", "time", CompareOp::Less, 10.0},
      {"expect time <= -0.5", "time", CompareOp::LessOrEqual, -0.5},
      {"expect time > 0", "time", CompareOp::Greater, 0},
      // A path that reads like another kind of expectation is a path when an operator follows.
      {"expect log == \"x\"", "log", CompareOp::Equal, "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Command parsed = parsedOne(c.line);
    const auto* command = parsed.as<cmd::ExpectState>();
    ASSERT_TRUE(command);
    // The path must give back the text it was read from, with indexes such as [-1] kept as written
    // and not resolved.
    EXPECT_EQ(command->path.text(), c.path);
    EXPECT_EQ(command->compare, c.op);
    EXPECT_EQ(command->expected, c.expected);
    // Needed besides the comparison above, because nlohmann's == treats 1 and 1.0 as equal. The
    // table's int literals make signed integers, so the parser must produce that type as well; an
    // unsigned 2 would be equal in value and still fail here.
    EXPECT_EQ(command->expected.type(), c.expected.type()) << "integers stay integers";
  }
}

TEST(ScenarioParser, RejectsBadLinesWithAMessage) {
  // The second text is a part that the message must contain, not all of it, so a row can be as
  // short as "tap takes". Columns count from 1 within the path, not the line: in sliders[x].alpha
  // the bracket is at column 8 and the x at 9. Other rows mark the limits: contact tags start at 0
  // but options at 1, 1e999 is too large for a double, nan and inf are not numbers, and
  // unprintable bytes appear in the message as \xff.
  const std::pair<const char*, const char*> cases[] = {
      {"jump", "unknown command 'jump'"},
      {"Present", "unknown command 'Present'"},
      {"\"present\"", "unknown command 'present'"},
      {"present now", "present takes no argument"},
      {"tap contact", "tap takes"},
      {"tap contact -1", "the contact's tag must be an integer from 0"},
      {"tap contact 1.5", "the contact's tag must be an integer"},
      {"tap option 0", "the option must be call, message, mail or its number from 1, not '0'"},
      {"tap option \"call\"", "the option must be call, message, mail or its number from 1"},
      {"tap option phone", "the option must be call, message, mail or its number from 1, not 'phone'"},
      {"tap contact Marcus", "the contact's tag must be an integer from 0, or its name in quotes, not 'Marcus'"},
      {"wait soon", "wait: S must be a number, not 'soon'"},
      {"tap Mail", "tap takes '\"LABEL\"', '\"LABEL\" N', 'contact K'"},
      {"tap \"Mail\" 0", "tap \"LABEL\" N: N counts the elements so labelled from 1, not '0'"},
      {"tap \"Mail\" 1.5", "N counts the elements so labelled from 1, not '1.5'"},
      {"tap \"Mail\" \"2\"", "N counts the elements so labelled from 1"},
      {"tap \"Mail\" 1 2", "tap takes"},
      {"expect visible Mail", "expect visible takes one \"LABEL\" in quotes"},
      {"expect hidden \"a\" \"b\"", "expect hidden takes one \"LABEL\""},
      {"wait until shown \"Mail\"", "wait until takes visible \"LABEL\" or hidden \"LABEL\""},
      {"wait until visible Mail", "wait until: the label must be in quotes, not 'Mail'"},
      {"wait until visible \"Mail\" within -1", "wait until: S must not be negative"},
      {"wait until visible \"Mail\" in 2", "wait until takes visible"},
      {"focus", "focus takes first, next, previous or last (got 0 arguments)"},
      {"focus up", "focus takes first, next, previous or last, not 'up'"},
      {"activate now", "activate takes no argument"},
      {"wait \"idle\"", "wait: S must be a number"},
      {"expect", "expect takes open URL, no-open, log \"TEXT\""},
      {"expect open", "expect open takes one URL (in quotes if it holds spaces)"},
      {"expect open a b", "expect open takes one URL"},
      {"expect no-open now", "expect no-open takes nothing more"},
      {"expect log", "expect log takes one \"TEXT\""},
      {"expect log a b", "expect log takes one \"TEXT\""},
      {"expect nothing", "expect takes open URL"},
      {"expect snapshot", "expect snapshot takes FILE.png and an optional MAX_DIFF_PERCENT"},
      {"expect snapshot row.jpg", "expect snapshot: the file must end with .png, not 'row.jpg'"},
      {"expect snapshot row.png lots", "MAX_DIFF_PERCENT must be a number, not 'lots'"},
      {"expect snapshot row.png 101", "MAX_DIFF_PERCENT must be from 0 to 100, not '101'"},
      {"expect snapshot row.png -1", "MAX_DIFF_PERCENT must be from 0 to 100"},
      {"expect alpha = 1", "expect: '=' is not a comparison (==, !=, <, <=, >, >= or ~=)"},
      {"expect alpha \"==\" 1", "expect: '==' is not a comparison"},
      {"expect sliders[-1].alpha == one", "the value must be a number, \"text\", true, false or null, not 'one'"},
      {"expect sliders[x].alpha == 1", "path: the index at column 9 must be an integer"},
      {"expect sliders[].alpha == 1", "path: the index at column 9 must be an integer"},
      {"expect sliders[0.alpha == 1", "path: '[' at column 8 is not closed"},
      {"expect sliders..alpha == 1", "path: a name (letters, digits, '_') expected at column 9"},
      {"expect .alpha == 1", "path: a name (letters, digits, '_') expected at column 1"},
      {"expect sliders. == 1", "path: a name (letters, digits, '_') expected at column 9"},
      {"expect sliders[0]x == 1", "path: '.' or '[' expected at column 11"},
      {"expect [0] == 1", "path: a name (letters, digits, '_') expected at column 1"},
      {"tap 1 y", "Y must be a number"},
      {"tap 1 2 3", "tap takes"},
      {"wait", "wait takes S"},
      {"wait -1", "must not be negative"},
      {"wait nan", "S must be a number"},
      {"wait inf", "S must be a number"},
      {"scroll 1e999", "X must be a number"},
      {"orientation 5", "orientation must be 1 to 4"},
      {"device iphone6", "unknown device 'iphone6'"},
      {"dismiss later", "dismiss takes nothing or 'cell-first'"},
      {"set contactSize", "set takes KEY VALUE"},
      {"set contactSize big", "the value must be true, false, a number"},
      {"set labelSize \"open", "unterminated quoted text"},
      {"settings", "settings takes"},
      {"settings maybe", "settings takes 'none' or 'garbage'"},
      {"snapshot", "snapshot takes FILE.png"},
      {"snapshot a.jpg", "must end with .png"},
      {"state a b", "state takes an optional FILE"},
      {"contacts", "contacts takes FILE.vcf and an optional choice of favourites"},
      {"contacts a.vcf all more", "contacts takes FILE.vcf"},
      {"contacts \"\"", "contacts needs a file name"},
      {"jump\xff\x01", "unknown command 'jump\\xff\\x01'"},
      {"include", "include takes FILE"},
      {"include \"\"", "include needs a file name"},
      {"include a.scenario ROW", "'ROW' is not NAME=VALUE"},
      {"include a.scenario 1ROW=2", "'1ROW=2' is not NAME=VALUE"},
      {"param ROW", "'ROW' is not NAME=VALUE"},
      {"param =2", "'=2' is not NAME=VALUE"},
      {"param A=1 B=2", "param takes NAME=VALUE"},
      {"param WHO=\"anna berg", "unterminated quoted text"},
      {"param WHO=\"anna\"berg", "a quoted text must be followed by a space"},
      {"include a.scenario ROW=1 ROW=2", "include: ROW has two values, '1' and '2'"},
      {"tags", "tags takes one WORD or more"},
  };
  for (const auto& [line, message] : cases) {
    SCOPED_TRACE(line);
    // Fresh for each row, so a message left by an earlier line cannot satisfy this one.
    std::string error;
    EXPECT_FALSE(ScenarioParser::parseLine(line, error));
    // find gives npos when the part is absent. The full message is printed on failure, which shows
    // the new wording when a message has been changed.
    EXPECT_NE(error.find(message), std::string::npos) << error;
  }
}

// NAME="VALUE WITH SPACES" is one NAME=VALUE, its value quoted as labels are; a quote elsewhere in a
// word stays a character of it.
TEST(ScenarioParser, AQuotedValueAfterNameEqualsIsOneArgument) {
  using Pairs = std::vector<std::pair<std::string, std::string>>;
  // Pairs are kept in the order written. The last row repeats ROW with the same value and must
  // yield both pairs, whereas two different values are refused in the table above. In a"b the
  // quote does not directly follow the equals sign, so it is an ordinary character and opens
  // nothing.
  const std::vector<std::pair<const char*, Pairs>> includes = {
      {"include s.scenario WHO=\"anna berg\" ROW=2", {{"WHO", "anna berg"}, {"ROW", "2"}}},
      {"include s.scenario WHO=\"say \\\"hi\\\"\" # a comment", {{"WHO", "say \"hi\""}}},
      {"include s.scenario WHO=\"\"", {{"WHO", ""}}},
      {"include s.scenario WHO=\"a#b\"", {{"WHO", "a#b"}}},
      {"include s.scenario \"WHO=anna berg\"", {{"WHO", "anna berg"}}},
      {"include s.scenario WHO=a\"b", {{"WHO", "a\"b"}}},
      {"include s.scenario ROW=1 ROW=1", {{"ROW", "1"}, {"ROW", "1"}}},
  };
  for (const auto& [line, pairs] : includes) {
    SCOPED_TRACE(line);
    const Command command = parsedOne(line);
    const auto* include = command.as<cmd::Include>();
    ASSERT_NE(include, nullptr);
    // Compares the whole list, so order, repeats and surplus pairs count as well as the values.
    EXPECT_EQ(include->parameters, pairs);
  }
  // param must read a quoted value as include does: the quotes go, and the space inside stays.
  const Command param = parsedOne("param WHO=\"one two\"");
  ASSERT_TRUE(param.is<cmd::Param>());
  EXPECT_EQ(param.as<cmd::Param>()->value, "one two");
  // Only after NAME=: a quote that ends a plain word is not the start of a value.
  EXPECT_EQ(parsedOne("expect log \"x\"").as<cmd::ExpectLog>()->text, "x");
}

// The choice stays text whatever its form: 3 is not turned into a number, and the quoted list of
// names is not split at its comma.
TEST(ScenarioParser, ContactsTakesAllUnlessAChoiceIsGiven) {
  EXPECT_EQ(parsedOne("contacts people.vcf").as<cmd::Contacts>()->choice, "all");
  EXPECT_EQ(parsedOne("contacts people.vcf 3").as<cmd::Contacts>()->choice, "3");
  EXPECT_EQ(parsedOne("contacts people.vcf \"Ada Okafor, Bea\"").as<cmd::Contacts>()->choice, "Ada Okafor, Bea");
}

// A file saved by an editor that starts UTF-8 with a byte order mark reads as the same scenario.
TEST(ScenarioParser, SkipsAByteOrderMarkAtTheStart) {
  // The three escaped bytes are the UTF-8 byte order mark. A hex escape in C++ runs on over every
  // hex digit that follows, so the text after it must not start with 0-9 or a-f: "present" is
  // fine, but "activate" would need a split literal.
  auto result = ScenarioParser::parse("\xEF\xBB\xBFpresent\nwait 1\n");
  EXPECT_FALSE(result.error);
  // Must stop the test on a wrong count, because the next check indexes the list.
  ASSERT_EQ(result.commands.size(), 2u);
  EXPECT_TRUE(result.commands[0].is<cmd::Present>());
  // Only at the very start.
  auto later = ScenarioParser::parse("present\n\xEF\xBB\xBFwait 1\n");
  ASSERT_TRUE(later.error);
  // Further on, the same bytes belong to the word they touch, so the second line is refused and
  // the error carries its number, counted from 1.
  EXPECT_EQ(later.error->line, 2);
}

TEST(ScenarioParser, StopsAtTheFirstBadLineKeepingWhatCameBefore) {
  auto result = ScenarioParser::parse("# a tour\n\npresent\r\n  wait 1 # settle\ntap contact x\npresent\n");
  ASSERT_EQ(result.commands.size(), 2u);
  EXPECT_EQ(result.commands[0].line, 3);
  EXPECT_EQ(result.commands[1].line, 4);
  ASSERT_TRUE(result.error);
  // format puts the file name and the line in front of the message, separated by colons. The whole
  // text is compared here, so any change of wording shows.
  EXPECT_EQ(ScenarioParser::format("tour.txt", *result.error),
            "tour.txt:5: tap: the contact's tag must be an integer from 0, or its name in quotes, not 'x'");
}
