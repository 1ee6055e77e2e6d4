/*
 * Checks how text is read as a 32-bit or 64-bit integer, a real number or a boolean. Each test
 * runs a table of texts through the functions and prints the text when a reading differs. What the
 * readings share is that leading white space is skipped, trailing text is ignored, and text
 * without a leading number counts as zero or false.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "foundation/TextNumbers.h"
#include "support/NumberLimits.h"

namespace foundation {
namespace {


// Both widths are read from the same text, and each clamps to its own range: 2147483648 gives
// 2147483647 as a 32-bit value but stays whole as a 64-bit one.
TEST(TextNumbersTest, IntegerReadings) {
  struct Case {
    std::string text;
    std::int32_t intValue;
    std::int64_t integerValue;
  };
  const Case cases[] = {
      {"42", 42, 42},
      {"  42abc", 42, 42},     // trailing text ignored
      {"\t\n\r\v\f 7", 7, 7},  // every white space character skipped
      {"-7", -7, -7},
      {"+8", 8, 8},
      {"12.9", 12, 12},  // fraction not read
      {"abc", 0, 0},     // no leading number
      {"", 0, 0},
      {"-", 0, 0},
      {"- 5", 0, 0},  // sign must touch the digits
      {"x12", 0, 0},
      {"99999999999", kInt32Max, 99999999999},  // 32-bit saturation only
      {"-99999999999", kInt32Min, -99999999999},
      {"2147483647", kInt32Max, 2147483647},
      {"2147483648", kInt32Max, 2147483648},
      {"-2147483648", kInt32Min, -2147483648LL},
      {"9223372036854775807", kInt32Max, kInt64Max},
      {"9223372036854775808", kInt32Max, kInt64Max},
      {"-9223372036854775808", kInt32Min, kInt64Min},
      {"-99999999999999999999999", kInt32Min, kInt64Min},
      {"0x1F", 0, 0},  // no hexadecimal
      {"00042", 42, 42},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(textIntValue(c.text), c.intValue) << '"' << c.text << '"';
    EXPECT_EQ(textIntegerValue(c.text), c.integerValue) << '"' << c.text << '"';
  }
}

// Values are compared exactly, so a reading must give the very double the compiler makes of the
// same literal. Too large an exponent gives infinity and too small a one zero, while zero digits
// stay zero whatever the exponent.
TEST(TextNumbersTest, RealReadings) {
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  struct Case {
    std::string text;
    double value;
  };
  const Case cases[] = {
      {"12.9", 12.9},
      {"  -0.5x", -0.5},
      {".5", 0.5},
      {"5.", 5.0},
      {"1e3", 1000.0},
      {"1.5E-2", 0.015},
      {"2e", 2.0},  // exponent without digits not read
      {"2e+", 2.0},
      {".", 0.0},
      {"abc", 0.0},
      {"inf", 0.0},  // only digits make a number
      {"nan", 0.0},
      {"1e400", kInfinity},  // overflow
      {"-1e400", -kInfinity},
      {"123456789e999999999999", kInfinity},
      {"1e-400", 0.0},  // underflow
      {"0.000001e-330", 0.0},
      {"0e999999", 0.0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(textDoubleValue(c.text), c.value) << '"' << c.text << '"';
  }
  EXPECT_EQ(textFloatValue("12.9"), 12.9f);
  // 1e300 fits a double but not a float, so infinity appears only in the narrower reading.
  EXPECT_EQ(textFloatValue("1e300"), std::numeric_limits<float>::infinity());
  EXPECT_EQ(textFloatValue("-1e300"), -std::numeric_limits<float>::infinity());
}

// The whole number decides, not just its integer part: 0.5 is true here although its integer
// reading is 0.
TEST(TextNumbersTest, BoolReadings) {
  struct Case {
    std::string text;
    bool value;
  };
  // Only a leading number counts: words read as false, as in any other numeric reading of text.
  const Case cases[] = {
      {"1", true},    {"9", true},     {"0001", true},  {"-5", true},  {" 2 apples", true}, {"0.5", true},
      {"1e3", true},  {"0", false},    {"000", false},  {"0.0", false}, {"-0", false},      {"", false},
      {"  ", false},  {"x1", false},   {"-", false},    {"Yes", false}, {"yes", false},     {"true", false},
      {"True", false}, {"  t", false}, {"no", false},   {"false", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(textBoolValue(c.text), c.value) << '"' << c.text << '"';
  }
}

}  // namespace
}  // namespace foundation
