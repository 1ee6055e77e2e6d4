/*
 * Checks how scenario text becomes commands, and which message a bad line gives. Here a Command is
 * one plain record with a kind, a number, x, y, a text and a value, so the tables compare its
 * fields directly. Most tests hand single lines to parseLine, while the last one runs a whole text
 * through parse to check line numbers and where reading stops. No state passes from one test to
 * another.
 */
#include <gtest/gtest.h>

#include "tools/sim/ScenarioParser.h"

using sim::Command;
using sim::ScenarioParser;
using Kind = Command::Kind;

namespace {

// Fields left out of a row keep their defaults and are compared all the same, so {"start",
// Kind::Start} also demands that the command carries no number, position or text.
struct GoodLine {
  const char* line;
  Kind kind;
  long number = 0;
  double x = 0;
  double y = 0;
  const char* text = "";
};

// Reports a refused line with the parser's message and then returns a default Command, so that the
// caller's loop can go on to the remaining rows.
Command parsedOne(const std::string& line) {
  std::string error;
  auto command = ScenarioParser::parseLine(line, error);
  EXPECT_TRUE(command) << line << ": " << error;
  return command.value_or(Command{});
}

}  // namespace

TEST(ScenarioParser, ReadsEveryCommand) {
  // Words and numbers meet in one field: "orientation portrait" must give 1 and "orientation
  // landscape" 3. Single measures such as an offset or the seconds of a wait arrive in x, so
  // "scroll-cards 1e2" gives x = 100.
  const GoodLine lines[] = {
      {"device ipad", Kind::Device, 0, 0, 0, "ipad"},
      {"orientation 2", Kind::Orientation, 2},
      {"orientation portrait", Kind::Orientation, 1},
      {"orientation landscape", Kind::Orientation, 3},
      {"start", Kind::Start},
      {"present", Kind::Present},
      {"dismiss", Kind::Dismiss},
      {"dismiss cell-first", Kind::DismissCellFirst},
      {"new-root", Kind::NewRoot},
      {"tap contact 7", Kind::TapContact, 7},
      {"tap option 1", Kind::TapOption, 1},
      {"tap 12.5 -3", Kind::TapPoint, 0, 12.5, -3},
      {"scroll 100", Kind::Scroll, 0, 100},
      {"drag-card -40.5", Kind::DragCard, 0, -40.5},
      {"scroll-cards 1e2", Kind::ScrollCards, 0, 100},
      {"wait 0.25", Kind::Wait, 0, 0.25},
      {"unset isActive", Kind::Unset, 0, 0, 0, "isActive"},
      {"settings none", Kind::SettingsNone},
      {"settings garbage", Kind::SettingsGarbage},
      {"snapshot out/a.png", Kind::Snapshot, 0, 0, 0, "out/a.png"},
      {"state", Kind::State},
      {"  state s.json   # trailing comment", Kind::State, 0, 0, 0, "s.json"},
  };
  for (const GoodLine& expected : lines) {
    SCOPED_TRACE(expected.line);
    Command command = parsedOne(expected.line);
    EXPECT_EQ(command.kind, expected.kind);
    EXPECT_EQ(command.number, expected.number);
    EXPECT_EQ(command.x, expected.x);
    EXPECT_EQ(command.y, expected.y);
    EXPECT_EQ(command.text, expected.text);
  }
}

TEST(ScenarioParser, SetConvertsItsValue) {
  using foundation::Value;
  // The value's type follows from its spelling, and quotes make it a string even when it is empty
  // or holds a #.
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
    EXPECT_EQ(command.kind, Kind::Set);
    // Guards the dereference below; a missing value ends the test here.
    ASSERT_TRUE(command.value);
    EXPECT_EQ(*command.value, *value);
  }
}

TEST(ScenarioParser, RejectsBadLinesWithAMessage) {
  // Each message is matched by a part of it. The rows include values just past a limit, such as
  // option 0 and orientation 5, and numbers that a double cannot hold or that are not finite.
  const std::pair<const char*, const char*> cases[] = {
      {"jump", "unknown command 'jump'"},
      {"Present", "unknown command 'Present'"},
      {"\"present\"", "unknown command 'present'"},
      {"present now", "present takes no argument"},
      {"tap contact", "tap takes"},
      {"tap contact -1", "the contact's tag must be an integer from 0"},
      {"tap contact 1.5", "the contact's tag must be an integer"},
      {"tap option 0", "the option's number must be an integer from 1"},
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
      {"jump\xff\x01", "unknown command 'jump\\xff\\x01'"},
  };
  for (const auto& [line, message] : cases) {
    SCOPED_TRACE(line);
    std::string error;
    EXPECT_FALSE(ScenarioParser::parseLine(line, error));
    // Streams the actual message, so a failure shows what the parser said instead.
    EXPECT_NE(error.find(message), std::string::npos) << error;
  }
}

TEST(ScenarioParser, StopsAtTheFirstBadLineKeepingWhatCameBefore) {
  // The bad line is the fifth: the comment and the blank line count although they yield nothing.
  // The two commands before it are kept, and the present after it is not read.
  auto result = ScenarioParser::parse("# a tour\n\npresent\r\n  wait 1 # settle\ntap contact x\npresent\n");
  ASSERT_EQ(result.commands.size(), 2u);
  EXPECT_EQ(result.commands[0].line, 3);
  EXPECT_EQ(result.commands[1].line, 4);
  ASSERT_TRUE(result.error);
  EXPECT_EQ(ScenarioParser::format("tour.txt", *result.error),
            "tour.txt:5: tap: the contact's tag must be an integer from 0, not 'x'");
}
