/*
 * Checks the Value type: conversion to numbers, the text made by describe, lookup and counting,
 * building a dictionary from entries, and equality. Values are made by static functions and
 * handled through ValuePtr, and most tests walk a table that pairs a value with what is expected
 * of it. Asking a value for something its type does not have gives zero, false or null, not an
 * error.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "foundation/Value.h"
#include "support/NumberLimits.h"

namespace foundation {
namespace {

// Runs every kind of value through all the conversions. Reals lose their fraction toward zero and
// clamp to the target's range, text is read by its leading number, and dates, data and containers
// give zero even when they are not empty.
TEST(ValueTest, NumberConversions) {
  struct Case {
    const char* what;
    ValuePtr value;
    bool boolValue;
    std::int32_t intValue;
    std::int64_t integerValue;
    double doubleValue;
  };
  const Case cases[] = {
      {"real truncates", Value::real(72.9), true, 72, 72, 72.9},
      {"negative real truncates toward zero", Value::real(-72.9), true, -72, -72, -72.9},
      {"NaN", Value::real(std::nan("")), false, 0, 0, std::nan("")},
      {"huge real saturates", Value::real(1e300), true, kInt32Max, kInt64Max, 1e300},
      {"huge negative real saturates", Value::real(-1e300), true, std::numeric_limits<std::int32_t>::min(),
       kInt64Min, -1e300},
      {"zero real", Value::real(0.0), false, 0, 0, 0.0},
      {"integer", Value::integer(-3), true, -3, -3, -3.0},
      {"big integer saturates to 32 bits", Value::integer(kInt64Max), true, kInt32Max, kInt64Max,
       9223372036854775807.0},
      {"true", Value::boolean(true), true, 1, 1, 1.0},
      {"false", Value::boolean(false), false, 0, 0, 0.0},
      {"text", Value::string(" 12.9"), true, 12, 12, 12.9},
      {"text without number", Value::string("abc"), false, 0, 0, 0.0},
      {"date", Value::date(Date{5}), false, 0, 0, 0.0},
      {"data", Value::data({1, 2}), false, 0, 0, 0.0},
      {"array", Value::array({Value::integer(1)}), false, 0, 0, 0.0},
      {"dictionary", Value::dictionary({{"a", Value::integer(1)}}), false, 0, 0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.value->boolValue(), c.boolValue);
    EXPECT_EQ(c.value->intValue(), c.intValue);
    EXPECT_EQ(c.value->integerValue(), c.integerValue);
    // NaN is unequal even to itself, so an ordinary comparison would fail on the right answer.
    if (std::isnan(c.doubleValue)) {
      EXPECT_TRUE(std::isnan(c.value->doubleValue()));
    } else {
      EXPECT_EQ(c.value->doubleValue(), c.doubleValue);
    }
  }
  EXPECT_EQ(Value::string("12.9")->floatValue(), 12.9f);
  EXPECT_EQ(Value::real(1e300)->floatValue(), std::numeric_limits<float>::infinity());
  EXPECT_EQ(Value::integer(7)->floatValue(), 7.0f);
}

// Pins the exact text, including line breaks and four spaces of indent per level. Dictionary
// entries come out sorted by key, and text inside a container is quoted when it is empty or has a
// space. A date half a second before the reference date shows the second it falls in, 23:59:59, so
// fractions round down and not toward zero.
TEST(ValueTest, Description) {
  struct Case {
    ValuePtr value;
    const char* text;
  };
  const Case cases[] = {
      {Value::real(2.0), "2"},
      {Value::real(1.5), "1.5"},
      {Value::real(0.1), "0.1"},
      {Value::real(72.9), "72.9"},
      {Value::real(1.0 / 3.0), "0.3333333333333333"},
      {Value::real(1e20), "1e+20"},
      {Value::real(0.1 + 0.2), "0.3"},  // needs 17 digits to read back: rounded to 16
      {Value::boolean(true), "1"},
      {Value::boolean(false), "0"},
      {Value::integer(-3), "-3"},
      {Value::integer(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808"},
      {Value::string("text"), "text"},
      {Value::string("two words"), "two words"},  // top-level text is never quoted
      {Value::date(Date{0}), "2001-01-01 00:00:00 +0000"},
      {Value::date(Date{-0.5}), "2000-12-31 23:59:59 +0000"},
      {Value::date(Date{599627045}), "2020-01-02 03:04:05 +0000"},
      {Value::data({0x01, 0x02, 0xAB}), "{length = 3, bytes = 0x0102ab}"},
      {Value::array({}), "(\n)"},
      {Value::array({Value::string("a"), Value::integer(1), Value::string("b c"), Value::string("")}),
       "(\n    a,\n    1,\n    \"b c\",\n    \"\"\n)"},
      {Value::dictionary({{"Value", Value::string("+1 555")}, {"ABUid", Value::integer(7)}}),
       "{\n    ABUid = 7;\n    Value = \"+1 555\";\n}"},
      {Value::array({Value::dictionary({{"k", Value::array({Value::boolean(true)})}})}),
       "(\n    {\n        k = (\n            1\n        );\n    }\n)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(describe(c.value), c.text);
  }
  // A null pointer is accepted and has a text of its own, so a caller may describe the result of a
  // failed lookup or read.
  EXPECT_EQ(describe(nullptr), "(null)");
}

TEST(ValueTest, LookupAndCount) {
  ValuePtr settings =
      Value::dictionary({{"contactSize", Value::real(80.6)}, {"isActive", Value::boolean(false)}});
  ASSERT_TRUE(settings->objectForKey("contactSize"));
  EXPECT_EQ(settings->objectForKey("contactSize")->intValue(), 80);
  EXPECT_FALSE(settings->objectForKey("missing"));
  EXPECT_EQ(settings->count(), 2u);
  // An array has no keys; the dictionary inside it is not searched.
  EXPECT_FALSE(Value::array({settings})->objectForKey("contactSize"));
  EXPECT_EQ(Value::array({settings, settings, settings})->count(), 3u);
  // Counts elements of containers only: text of three characters still counts 0.
  EXPECT_EQ(Value::string("abc")->count(), 0u);
}

// Every dictionary read from a property list is made from its entries in file order: sorted by key,
// and of a key given more than once the last value stays, as the platform's reading keeps it.
TEST(ValueTest, DictionaryFromEntriesSortsAndKeepsTheLastOfEqualKeys) {
  using Pairs = std::vector<std::pair<std::string, int>>;
  struct Case {
    const char* what;
    Pairs given;
    Pairs kept;
  };
  // Enough entries that the sort is not a plain insertion: the last of each key must still win.
  Pairs manyInTurn;
  // The keys run c, b, a, c and so on, because i % 3 is taken from 'c'. The last three numbers
  // decide: 57 goes to c, 58 to b and 59 to a, which is what the first case expects.
  for (int i = 0; i < 60; ++i) manyInTurn.emplace_back(std::string(1, static_cast<char>('c' - i % 3)), i);
  const Case cases[] = {
      {"sixty entries, three keys in turn", manyInTurn, {{"a", 59}, {"b", 58}, {"c", 57}}},
      {"empty", {}, {}},
      {"one entry", {{"a", 1}}, {{"a", 1}}},
      {"already sorted", {{"a", 1}, {"b", 2}, {"c", 3}}, {{"a", 1}, {"b", 2}, {"c", 3}}},
      {"unsorted", {{"c", 1}, {"a", 2}, {"b", 3}}, {{"a", 2}, {"b", 3}, {"c", 1}}},
      {"one key three times", {{"k", 1}, {"k", 2}, {"k", 3}}, {{"k", 3}}},
      {"sorted, with a run of equal keys", {{"a", 1}, {"b", 2}, {"b", 3}, {"c", 4}}, {{"a", 1}, {"b", 3}, {"c", 4}}},
      {"two runs of equal keys, interleaved", {{"b", 1}, {"a", 2}, {"b", 3}, {"a", 4}}, {{"a", 4}, {"b", 3}}},
      {"a unique key after a run", {{"a", 1}, {"a", 2}, {"z", 3}}, {{"a", 2}, {"z", 3}}},
      {"unique keys around two runs",
       {{"d", 1}, {"b", 2}, {"c", 3}, {"b", 4}, {"a", 5}, {"c", 6}, {"e", 7}},
       {{"a", 5}, {"b", 4}, {"c", 6}, {"d", 1}, {"e", 7}}},
      {"keys that are prefixes of each other", {{"ab", 1}, {"a", 2}, {"", 3}, {"a", 4}}, {{"", 3}, {"a", 4}, {"ab", 1}}},
  };
  for (const Case& c : cases) {
    DictionaryEntries entries;
    // Each number records the position or order of its entry, so the one that survives shows which
    // of several equal keys was kept.
    for (const auto& [key, number] : c.given) entries.emplace_back(key, Value::integer(number));
    ValuePtr dictionary = Value::dictionaryWithEntries(std::move(entries));
    ASSERT_TRUE(dictionary->asDictionary()) << c.what;
    Pairs kept;
    // Gathers the entries in the dictionary's own order, so one comparison checks the sorting, the
    // dropped duplicates and the values kept.
    for (const auto& [key, value] : *dictionary->asDictionary()) kept.emplace_back(key, value->intValue());
    EXPECT_EQ(kept, c.kept) << c.what;
    // Looks up each remaining key as well, since a dictionary could list its entries properly and
    // still fail to find one of them.
    for (const auto& [key, number] : c.kept) {
      ValuePtr found = dictionary->objectForKey(key);
      ASSERT_TRUE(found) << c.what << ": " << key;
      EXPECT_EQ(found->intValue(), number) << c.what << ": " << key;
    }
  }
}

// Values of different types are unequal even when their numbers agree: integer 1 equals neither
// real 1.0 nor true. Code that compares settings must therefore keep the type as well as the
// number.
TEST(ValueTest, EqualityIsDeepAndTyped) {
  // Builds a new tree on every call, so the two sides share no objects and equality has to come
  // from comparing contents.
  auto favourites = [] {
    return Value::array({Value::dictionary({{"ABUid", Value::integer(1)}, {"Value", Value::string("555")}})});
  };
  EXPECT_EQ(*favourites(), *favourites());
  EXPECT_NE(*favourites(), *Value::array({}));
  EXPECT_NE(*Value::integer(1), *Value::real(1.0));
  EXPECT_NE(*Value::integer(1), *Value::boolean(true));
  EXPECT_NE(*Value::dictionary({{"a", Value::integer(1)}}), *Value::dictionary({{"b", Value::integer(1)}}));
  EXPECT_NE(*Value::dictionary({{"a", Value::integer(1)}}), *Value::dictionary({{"a", Value::integer(2)}}));
}

}  // namespace
}  // namespace foundation
