#include <gtest/gtest.h>

#include "libs/contacts/FavouritesChoice.h"

namespace {

using contacts::FavouritesChoice;
using contacts::Person;

Person person(const char* formatted, std::optional<std::string> first, std::optional<std::string> last,
              std::optional<std::string> number) {
  Person p;
  p.formattedName = formatted;
  p.first = std::move(first);
  p.last = std::move(last);
  p.favouriteNumber = std::move(number);
  return p;
}

const std::vector<Person>& people() {
  static const std::vector<Person> list = {
      person("Ren\u00e9e O\u2019Connor", "Ren\u00e9e", "O\u2019Connor", "1"),
      person("Rui Silva", "Rui", "Silva", std::nullopt),
      person("Dr. Kim Park", "Kim", "Park", "3"),
      person("John Smith", "John", "Smith", "4"),
      person("John Smith", "John", "Smith", "5"),
      person("Jon Smyth", "Jon", "Smyth", "6"),
  };
  return list;
}

TEST(FavouritesChoice, ChoosesAllACountOrNamedPeople) {
  using Indexes = std::vector<std::size_t>;
  struct Case {
    const char* choice;
    Indexes chosen;
  } cases[] = {
      {"all", {0, 2, 3, 4, 5}},
      {" ALL ", {0, 2, 3, 4, 5}},
      {"2", {0, 2}},
      {"99", {0, 2, 3, 4, 5}},
      // By FN or "first last", ignoring case and extra spaces; in the list's order.
      {"kim park, ren\u00c9e o\u2019connor", {2, 0}},
      {"Dr.  Kim Park", {2}},
      // A name shared by several cards gives each of them.
      {"john smith", {3, 4}},
      {"Jon Smyth,Jon Smyth", {5, 5}},
      {"Kim Park,", {2}},
  };
  for (const Case& c : cases) {
    std::string error;
    auto choice = FavouritesChoice::parse(c.choice, error);
    ASSERT_TRUE(choice) << c.choice << ": " << error;
    auto chosen = choice->choose(people(), error);
    ASSERT_TRUE(chosen) << c.choice << ": " << error;
    EXPECT_EQ(*chosen, c.chosen) << c.choice;
  }
}

TEST(FavouritesChoice, NamesThatMatchNobodyOrNoNumberAreErrors) {
  struct Case {
    const char* choice;
    const char* error;
  } cases[] = {
      {"", "the favourites are empty: give all, a number or names separated by commas"},
      {" , ,", "the favourites list has no name"},
      {"99999999999999999999999", "the favourites count 99999999999999999999999 is too large"},
      {"0", "the favourites count must be 1 or more, not 0"},
      {"-1", "the favourites count must be 1 or more, not -1"},
      {" -007 ", "the favourites count must be 1 or more, not -007"},
      {"Jon Smith", "no card is named \"Jon Smith\"; close: John Smith, Jon Smyth"},
      {"Renee O'Connor", "no card is named \"Renee O'Connor\"; close: Ren\u00e9e O\u2019Connor"},
      {"Kim", "no card is named \"Kim\"; close: Dr. Kim Park"},
      {"renee", "no card is named \"renee\"; close: Ren\u00e9e O\u2019Connor"},
      {"Zebedee", "no card is named \"Zebedee\" (names are matched against FN and \"first last\")"},
      {"Kim Park, Rui Silva", "\"Rui Silva\" has no phone number"},
  };
  for (const Case& c : cases) {
    std::string error;
    auto choice = FavouritesChoice::parse(c.choice, error);
    if (choice) {
      EXPECT_FALSE(choice->choose(people(), error)) << c.choice;
    }
    EXPECT_EQ(error, c.error) << c.choice;
  }
}

// Exports often write FN as "Last, First"; names may hold quotes; names may be stored or typed composed
// or decomposed.
const std::vector<Person>& peopleWithCommasAndQuotes() {
  static const std::vector<Person> list = {
      person("Smith, John", "John", "Smith", "1"),
      person("Bea", "Bea", std::nullopt, "2"),
      person("Dwayne \"Rocky\" Jones", "Dwayne", "Jones", "3"),
      person("Smith, John, Jr.", "John", "Smith", "4"),
      // Decomposed: "e" and "u" followed by a combining diaeresis.
      person("Zoe\u0308 Kru\u0308ger", "Zoe\u0308", "Kru\u0308ger", "5"),
      person("\u03a0\u03b1\u0390\u03c3\u03b9\u03bf\u03c2", std::nullopt, std::nullopt, "6"),
      person("all", std::nullopt, std::nullopt, "7"),
      person("42", std::nullopt, std::nullopt, "8"),
  };
  return list;
}

TEST(FavouritesChoice, QuotedNamesMayHoldCommasAndNamesCompareComposed) {
  using Indexes = std::vector<std::size_t>;
  struct Case {
    const char* choice;
    Indexes chosen;
  } cases[] = {
      {"\"Smith, John\", Bea", {0, 1}},
      {"Bea,\"smith,  john\"", {1, 0}},
      {" \"Smith, John, Jr.\" , \"Bea\" ", {3, 1}},
      {"\"Dwayne \"\"Rocky\"\" Jones\"", {2}},
      // A quote inside a name that does not start with one is taken as it is.
      {"Dwayne \"Rocky\" Jones", {2}},
      // "first last" of the card whose FN is "Smith, John" (and of "Smith, John, Jr.").
      {"John Smith", {0, 3}},
      {"\"\", Bea", {1}},
      {"\"all\", \"42\"", {6, 7}},
      // Composed as typed on most keyboards, decomposed on the card.
      {"Zo\u00eb Kr\u00fcger", {4}},
      {"ZO\u00cb KR\u00dcGER", {4}},
      // In capitals the accented iota is two code points; folded it must compose to the card's one.
      {"\u03a0\u0391\u03aa\u0301\u03a3\u0399\u039f\u03a3", {5}},
  };
  for (const Case& c : cases) {
    std::string error;
    auto choice = FavouritesChoice::parse(c.choice, error);
    ASSERT_TRUE(choice) << c.choice << ": " << error;
    auto chosen = choice->choose(peopleWithCommasAndQuotes(), error);
    ASSERT_TRUE(chosen) << c.choice << ": " << error;
    EXPECT_EQ(*chosen, c.chosen) << c.choice;
  }
}

TEST(FavouritesChoice, BadQuotesAreErrorsAndSuggestionsAreWrittenAsAListTakesThem) {
  struct Case {
    const char* choice;
    const char* error;
    // The suggestions, given back as a choice, choose these people.
    std::vector<std::size_t> suggested;
  } cases[] = {
      {"\"Smith, John", "the favourites list has a quote without its closing quote: \"Smith, John", {}},
      {"\"Smith, John\" Bea", "the favourites list needs a comma after the quoted name \"Smith, John\"", {}},
      {"Smith, John", "no card is named \"Smith\"; close: \"Smith, John\", \"Smith, John, Jr.\"", {0, 3}},
      {"Dwayne Rocky Jones", "no card is named \"Dwayne Rocky Jones\"; close: \"Dwayne \"\"Rocky\"\" Jones\"", {2}},
      {"Zoe", "no card is named \"Zoe\"; close: Zoe\u0308 Kru\u0308ger", {4}},
      {"alll", "no card is named \"alll\"; close: \"all\"", {6}},
  };
  for (const Case& c : cases) {
    std::string error;
    auto choice = FavouritesChoice::parse(c.choice, error);
    if (choice) {
      EXPECT_FALSE(choice->choose(peopleWithCommasAndQuotes(), error)) << c.choice;
    }
    EXPECT_EQ(error, c.error) << c.choice;
    std::size_t close = error.find("; close: ");
    if (c.suggested.empty() || close == std::string::npos) continue;
    auto suggestions = FavouritesChoice::parse(error.substr(close + 9), error);
    ASSERT_TRUE(suggestions) << c.choice << ": " << error;
    EXPECT_EQ(suggestions->choose(peopleWithCommasAndQuotes(), error), c.suggested) << c.choice;
  }
}

}  // namespace
