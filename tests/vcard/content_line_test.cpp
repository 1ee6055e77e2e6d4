/*
 * Runs single property lines through ContentLine::parse, which splits the text into group, name,
 * parameters and value, or gives no line and fills an error text. One table pins accepted
 * spellings, a second the refused ones with their messages, and a last test puts queries to one
 * parsed line. The tables run in loops, so the input is streamed into the failure messages.
 */
#include <gtest/gtest.h>

#include "libs/vcard/ContentLine.h"

namespace {

using vcard::ContentLine;

TEST(ContentLine, ReadsGroupNameParametersAndValue) {
  struct Case {
    const char* text;
    std::string group;
    std::string name;
    // Entries keep the order of the text and are not merged: TEL;CELL;PREF yields two TYPE entries
    // with one value each, while type=HOME,voice yields one entry with two. Parameter names come
    // out in upper case, values as written.
    std::vector<ContentLine::Parameter> parameters;
    std::string value;
  } cases[] = {
      {"FN:Ada Okafor", "", "FN", {}, "Ada Okafor"},
      {"fn:lower case", "", "FN", {}, "lower case"},
      {"item1.EMAIL;type=INTERNET:ada@example.net", "item1", "EMAIL", {{"TYPE", {"INTERNET"}}}, "ada@example.net"},
      // 2.1: parameters without a name are types, or the encoding.
      {"TEL;CELL;PREF:+49 170", "", "TEL", {{"TYPE", {"CELL"}}, {"TYPE", {"PREF"}}}, "+49 170"},
      {"NOTE;QUOTED-PRINTABLE:a=3Db", "", "NOTE", {{"ENCODING", {"QUOTED-PRINTABLE"}}}, "a=3Db"},
      {"PHOTO;base64:AAAA", "", "PHOTO", {{"ENCODING", {"base64"}}}, "AAAA"},
      // Commas split values; TYPE values are split inside quotes too.
      {"TEL;type=HOME,voice:1", "", "TEL", {{"TYPE", {"HOME", "voice"}}}, "1"},
      {"TEL;TYPE=\"voice,cell\";PREF=1:tel:+1-555", "", "TEL", {{"TYPE", {"voice", "cell"}}, {"PREF", {"1"}}},
       "tel:+1-555"},
      {"X-A;LABEL=\"a:b,c\":v", "", "X-A", {{"LABEL", {"a:b,c"}}}, "v"},
      {"NOTE:a:b;c", "", "NOTE", {}, "a:b;c"},
      {"NOTE:", "", "NOTE", {}, ""},
      {"TEL; TYPE=CELL:1", "", "TEL", {{"TYPE", {"CELL"}}}, "1"},
  };
  for (const Case& c : cases) {
    std::string error;
    auto line = ContentLine::parse(c.text, error);
    // Must be fatal: the checks below dereference the result.
    ASSERT_TRUE(line) << c.text << ": " << error;
    EXPECT_EQ(line->group(), c.group) << c.text;
    EXPECT_EQ(line->name(), c.name) << c.text;
    EXPECT_EQ(line->parameters(), c.parameters) << c.text;
    EXPECT_EQ(line->value(), c.value) << c.text;
  }
}

TEST(ContentLine, RefusesTextThatIsNoProperty) {
  struct Case {
    const char* text;
    // Compared in full, so rewording a message in the parser breaks these rows.
    const char* reason;
  } cases[] = {
      {"this line is not a property", "not a property (no ':')"},
      {":value", "property without a name"},
      {"TEL;:1", "parameter without a name in TEL"},
      {"X;A=\"open:1", "unterminated quoted value of parameter A"},
      {"N A:b", "unexpected character after property N"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ContentLine::parse(c.text, error)) << c.text;
    EXPECT_EQ(error, c.reason) << c.text;
  }
}

TEST(ContentLine, AnswersTypesIgnoringCase) {
  std::string error;
  auto line = ContentLine::parse("TEL;type=HOME;Type=pref:1", error);
  ASSERT_TRUE(line);
  EXPECT_TRUE(line->hasType("home"));
  EXPECT_TRUE(line->hasType("PREF"));
  EXPECT_FALSE(line->hasType("work"));
  // Type=pref adds a value to TYPE; it does not create a parameter called PREF.
  EXPECT_FALSE(line->hasParameter("PREF"));
  EXPECT_EQ(line->parameterValues("TYPE"), (std::vector<std::string>{"HOME", "pref"}));
}

}  // namespace
