// Conversion of the settings dictionary into the row's appearance and the on/off switch.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "row/RowSettings.h"
#include "standin_values.h"
#include "support/NumberLimits.h"

using foundation::Value;
using foundation::ValuePtr;
using standin_values::toolkitValue;
using tapdeck::RowSettings;

namespace {


// Wraps one key and value in a dictionary, so the other settings take their defaults. Keys are
// case-sensitive: a misspelt one here would quietly test the default instead of the conversion.
RowSettings read(const char* key, ValuePtr value) { return RowSettings::read(toolkitValue(Value::dictionary({{key, value}}))); }

}  // namespace

TEST(RowSettings, AbsentKeysTakeTheirDefaults) {
  // Four ways of having no setting: no object at all, an empty dictionary, something that is not a
  // dictionary, and a key that differs only in case. The last holds 10, yet the size stays 65.
  for (const ValuePtr& settings : {ValuePtr(), Value::dictionary({}), Value::array({}),
                                   Value::dictionary({{"contactsize", Value::integer(10)}})}) {
    RowSettings s = RowSettings::read(toolkitValue(settings));
    EXPECT_EQ(s.contactAlpha, 0.4f);
    EXPECT_EQ(s.contactSize, 65);
    EXPECT_EQ(s.labelColor, 0);
    EXPECT_EQ(s.contactColor, 22);
    EXPECT_EQ(s.labelSize, 14);
  }
}

// Fractions are cut towards zero (-3.7 gives -3), and values out of range stop at the nearest
// limit, so the largest 64-bit integer gives kInt32Max rather than wrapping round. A key that is
// present but has no number gives 0, not the default 65.
TEST(RowSettings, ContactSizeTruncatesToA32BitInteger) {
  struct Case {
    ValuePtr value;
    std::int32_t size;
  };
  const Case cases[] = {
      {Value::real(72.9), 72},         {Value::real(80.6), 80},       {Value::string("80.6"), 80},
      {Value::real(-3.7), -3},         {Value::integer(0), 0},        {Value::string("abc"), 0},
      {Value::boolean(true), 1},       {Value::real(1e12), kInt32Max},   {Value::real(-1e12), kInt32Min},
      {Value::real(kInfinity), kInt32Max},     {Value::real(-kInfinity), kInt32Min},  {Value::real(kNaN), 0},
      {Value::integer(kInt64Max), kInt32Max}, {Value::string("1e400"), kInt32Max}, {Value::array({}), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(read("contactSize", c.value).contactSize, c.size) << c.value->description();
}

// Values are converted but not limited to sensible ones: an alpha of 2.5 stays, and 1e300 becomes
// infinity as a float. labelSize is 64 bits wide, so the same 1e300 stops at kInt64Max, where
// contactSize would stop at kInt32Max.
TEST(RowSettings, OtherKeysConvertWithoutRangeChecks) {
  EXPECT_EQ(read("contactAlpha", Value::real(0.75)).contactAlpha, 0.75f);
  EXPECT_EQ(read("contactAlpha", Value::real(2.5)).contactAlpha, 2.5f);
  EXPECT_EQ(read("contactAlpha", Value::string("x")).contactAlpha, 0.0f);
  EXPECT_TRUE(std::isinf(read("contactAlpha", Value::real(1e300)).contactAlpha));
  EXPECT_EQ(read("labelSize", Value::real(12.9)).labelSize, 12);
  EXPECT_EQ(read("labelSize", Value::string(" 20pt")).labelSize, 20);
  EXPECT_EQ(read("labelSize", Value::real(kNaN)).labelSize, 0);
  EXPECT_EQ(read("labelSize", Value::real(1e300)).labelSize, kInt64Max);
  EXPECT_EQ(read("labelColor", Value::string("2")).labelColor, 2);
  EXPECT_EQ(read("labelColor", Value::integer(-7)).labelColor, -7);
  EXPECT_EQ(read("contactcolor", Value::string("none")).contactColor, 0);
  EXPECT_EQ(read("contactcolor", Value::real(23.9)).contactColor, 23);
}

// Only a missing key or missing settings give the default of true. An empty string is a present
// value without a number, so it reads as false.
TEST(RowSettings, IsActiveUnlessTheKeySaysOtherwise) {
  struct Case {
    ValuePtr settings;
    bool active;
  };
  auto with = [](ValuePtr value) { return Value::dictionary({{"isActive", std::move(value)}}); };
  const Case cases[] = {
      {nullptr, true},
      {Value::dictionary({}), true},
      {with(Value::boolean(true)), true},
      {with(Value::boolean(false)), false},
      {with(Value::integer(0)), false},
      {with(Value::string("1")), true},
      {with(Value::string("YES")), false},  // text reads its leading number, and a word has none
      {with(Value::string("NO")), false},
      {with(Value::string("")), false},
  };
  // The first case has null settings, so the failure text comes from the free function describe
  // rather than from a member call through the pointer.
  for (const Case& c : cases) EXPECT_EQ(tapdeck::isActive(toolkitValue(c.settings)), c.active) << foundation::describe(c.settings);
}
