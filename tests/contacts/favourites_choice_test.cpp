#include <gtest/gtest.h>

#include "tools/contacts/FavouritesChoice.h"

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
      {"0", {}},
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
      {"Jon Smith", "no card is named \"Jon Smith\"; close: \"John Smith\", \"Jon Smyth\""},
      {"Renee O'Connor", "no card is named \"Renee O'Connor\"; close: \"Ren\u00e9e O\u2019Connor\""},
      {"Kim", "no card is named \"Kim\"; close: \"Dr. Kim Park\""},
      {"renee", "no card is named \"renee\"; close: \"Ren\u00e9e O\u2019Connor\""},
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

}  // namespace
