// The shared reading of a text's leading number, which both toolkits' boolValue, intValue,
// integerValue and floatValue use: it must read every text as the stand-in platform's own strings do
// (which the scenarios' golden outputs hold).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "base/LeadingNumber.h"
#include "foundation/TextNumbers.h"

namespace {

tk::TextView view(const std::string& text) { return {text.data(), text.size()}; }

// The same bits, so that -0 differs from 0 and an infinity equals itself.
void expectSameReading(const std::string& text) {
  const double platform = foundation::textDoubleValue(text);
  const double shared = tk::leadingDouble(view(text));
  EXPECT_EQ(std::signbit(shared), std::signbit(platform)) << '"' << text << '"';
  EXPECT_EQ(shared, platform) << '"' << text << '"';
  EXPECT_EQ(tk::leadingFloat(view(text)), foundation::textFloatValue(text)) << '"' << text << '"';
  EXPECT_EQ(tk::leadingBool(view(text)), foundation::textBoolValue(text)) << '"' << text << '"';
  EXPECT_EQ(tk::leadingInt32(view(text)), foundation::textIntValue(text)) << '"' << text << '"';
  EXPECT_EQ(tk::leadingInt64(view(text)), foundation::textIntegerValue(text)) << '"' << text << '"';
}

// The exact decimal expansion of the point halfway between a positive double and the next one up
// (the long double holds it exactly, and printf writes its every digit).
std::string halfwayAbove(double value) {
  const long double next = std::nextafter(value, INFINITY);
  const long double halfway = static_cast<long double>(value) + (next - static_cast<long double>(value)) / 2;
  std::vector<char> text(1200);
  std::snprintf(text.data(), text.size(), "%.1100Le", halfway);
  std::string digits(text.data());
  // Without the trailing zeros, which printf pads with.
  const std::size_t exponent = digits.find('e');
  std::size_t end = digits.find_last_not_of('0', exponent - 1) + 1;
  return digits.substr(0, end) + digits.substr(exponent);
}

TEST(LeadingNumber, TheWhiteSpaceSkippedIsAsciiOnly) {
  EXPECT_EQ(tk::leadingInt32("\n80"), 80);
  EXPECT_EQ(tk::leadingInt32("\t\r\v\f 80"), 80);
  EXPECT_EQ(tk::leadingInt32("\xC2\xA0" "80"), 0);  // the no-break space ends the reading
  EXPECT_EQ(tk::leadingDouble("\xE2\x80\x83" "1.5"), 0.0);  // so does the em space
}

TEST(LeadingNumber, WordsHaveNoNumber) {
  for (const char* word : {"yes", "YES", "true", "T", "y", "no", "on"}) {
    EXPECT_FALSE(tk::leadingBool(word)) << word;
    EXPECT_EQ(tk::leadingInt64(word), 0) << word;
  }
  EXPECT_TRUE(tk::leadingBool("1 yes"));
  EXPECT_TRUE(tk::leadingBool("0.001"));
  EXPECT_FALSE(tk::leadingBool("-0.0e5"));
}

// The grammar's corners, each read as the platform reads it.
TEST(LeadingNumber, ReadsAsThePlatformsStrings) {
  const char* texts[] = {
      "", " ", "0", "-0", "+0", "-", "+", "- 5", "--5", "+-5", "42", "  42abc", "\t\n\r\v\f 7", "00042",
      "12.9", ".5", "5.", ".", "-.5", "+.e5", "0.", "1e3", "1E3", "1e", "1e+", "1e-", "1e+3", "1.5E-2",
      "2e3.5", "1e0009", "0x1F", "inf", "nan", "1,5", "99999999999", "-99999999999", "2147483647",
      "2147483648", "-2147483648", "-2147483649", "9223372036854775807", "9223372036854775808",
      "-9223372036854775808", "-99999999999999999999999", "3.4028235e38", "3.4028236e38", "-3.5e38",
      "1e39", "1.17549435e-38", "1e-46", "1.7976931348623157e308", "1.7976931348623158e308",
      "1.7976931348623159e308", "1e309", "1e400", "-1e400", "123456789e999999999999",
      "0.000001e-330", "1e-400", "0e999999", "4.9406564584124654e-324", "2.4703282292062327e-324",
      "2.4703282292062328e-324", "2.2250738585072011e-308", "2.2250738585072014e-308",
      "0.1", "0.2", "0.3", "1.1", "123.456", "9007199254740993", "9007199254740993.0000000000000000001",
      "9007199254740995", "0.30000000000000004", "1e23", "8.589973e9", "4.35679e-9",
      "000000000000000000000000000000000000001.5", "0.00000000000000000000000000000000000000015e40",
      "1111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111111",
  };
  for (const char* text : texts) expectSameReading(text);
  expectSameReading("9007199254740993." + std::string(900, '0') + "1");
  expectSameReading("9007199254740993" + std::string(900, '0') + "e-900");
  expectSameReading(std::string(1000, '9') + "e-1000");
  expectSameReading("0." + std::string(1000, '0') + "1e1000");
}

// Numbers the settings could hold, and the hardest ones for a reader: the exact points halfway between
// two doubles (ties to even) and a hair either side of them.
TEST(LeadingNumber, ReadsGeneratedNumbersAsThePlatformsStrings) {
  std::mt19937_64 random(20270103);
  std::uniform_int_distribution<int> digitCount(1, 30);
  std::uniform_int_distribution<int> digit(0, 9);
  std::uniform_int_distribution<int> exponent(-340, 320);
  for (int i = 0; i < 3000; ++i) {
    std::string text = i % 3 == 0 ? "-" : "";
    const int count = digitCount(random);
    const int point = std::uniform_int_distribution<int>(0, count)(random);
    for (int d = 0; d < count; ++d) {
      if (d == point) text += '.';
      text += static_cast<char>('0' + digit(random));
    }
    if (i % 2 == 0) text += "e" + std::to_string(exponent(random));
    expectSameReading(text);
  }
  std::uniform_real_distribution<double> magnitude(-300, 300);
  for (int i = 0; i < 300; ++i) {
    const double value = std::pow(10.0, magnitude(random));
    const std::string halfway = halfwayAbove(value);
    expectSameReading(halfway);
    const std::size_t exponentAt = halfway.find('e');
    expectSameReading(halfway.substr(0, exponentAt) + "000000000000000000000001" + halfway.substr(exponentAt));
    // So far out that only whether a digit beyond the reader's hundreds was 0 can tell.
    expectSameReading(halfway.substr(0, exponentAt) + std::string(900, '0') + "1" + halfway.substr(exponentAt));
    std::string below = halfway;
    below[exponentAt - 1] = static_cast<char>(below[exponentAt - 1] - 1);
    expectSameReading(below);
  }
  for (double subnormal : {4.9406564584124654e-324, 1.5e-315, 2.2250738585072009e-308}) {
    expectSameReading(halfwayAbove(subnormal));
  }
}

}  // namespace
