// What every toolkit answers alike of the values the extension reads: a string's numbers and the order
// of a dictionary's keys. Written against the toolkit's headers only, so that it holds for any toolkit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/Toolkit.h"

namespace {

std::string text(const tk::Text& t) { return std::string(t.data(), t.size()); }

TEST(ToolkitValues, AStringReadsItsLeadingNumber) {
  struct Reading {
    const char* string;
    bool boolValue;
    int32_t intValue;
    int64_t integerValue;
    float floatValue;
  };
  const Reading cases[] = {
      {"yes", false, 0, 0, 0},  // words have no number, whatever they say
      {"True", false, 0, 0, 0},
      {"t", false, 0, 0, 0},
      {"1", true, 1, 1, 1},
      {"0.5", true, 0, 0, 0.5f},
      {"\n80", true, 80, 80, 80},          // line breaks are white space to skip
      {"\xC2\xA0" "80", false, 0, 0, 0},  // the no-break space is not
      {" -12.75e1 px", true, -12, -12, -127.5f},  // an integer ends at the point
      {"99999999999", true, 2147483647, 99999999999, 99999999999.0f},
      {"1e999", true, 1, 1, __builtin_inff()},
  };
  for (const Reading& c : cases) {
    const tk::Value string = tk::stringWithUTF8(c.string);
    EXPECT_EQ(tk::boolValue(string), c.boolValue) << c.string;
    EXPECT_EQ(tk::intValue(string), c.intValue) << c.string;
    EXPECT_EQ(tk::integerValue(string), c.integerValue) << c.string;
    EXPECT_EQ(tk::floatValue(string), c.floatValue) << c.string;
  }
}

// The mail label chosen is the first of these, so every toolkit must give them in one order.
TEST(ToolkitValues, KeysComeSortedByTheirUtf8Bytes) {
  const char* given[] = {"work", "_$!<Work>!$_", "\xC3\x84rger", "", "Zeta", "_$!<Home>!$_", "zeta", "Ann"};
  std::vector<tk::DictionaryEntry> entries;
  for (const char* key : given) entries.push_back({key, tk::stringWithUTF8("a@example.com")});
  const tk::Value dictionary = tk::dictionaryWithEntries({entries.data(), entries.size()});

  std::vector<std::string> keys;
  for (const tk::Text& key : tk::sortedKeys(dictionary)) keys.push_back(text(key));
  const std::vector<std::string> sorted = {"",     "Ann",  "Zeta", "_$!<Home>!$_", "_$!<Work>!$_",
                                           "work", "zeta", "\xC3\x84rger"};
  EXPECT_EQ(keys, sorted);
  EXPECT_TRUE(tk::sortedKeys(tk::stringWithUTF8("not a dictionary")).empty());
}

}  // namespace
