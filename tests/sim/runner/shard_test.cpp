/*
 * Checks how a suite's names are divided among numbered parts, and how the I/N text that chooses a
 * part is read. The helpers make shuffled names and collect what each part picks, so the first
 * test can compare whole splits across sizes and orders. The later tests fix one small split by
 * hand, then the accepted and refused texts with their errors.
 */
#include "tools/sim/runner/Shard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

using sim::Shard;

namespace {

// `count` unique names in an order that is not theirs, so that a split by position would show.
std::vector<std::string> shuffledNames(std::size_t count, unsigned seed) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < count; ++i) names.push_back("scenario-" + std::to_string(i));
  // A fixed seed repeats the same order on each run, and another seed gives the same names another
  // order.
  std::shuffle(names.begin(), names.end(), std::mt19937(seed));
  return names;
}

// The names of each of the N parts.
std::vector<std::set<std::string>> split(const std::vector<std::string>& names, int parts) {
  std::vector<std::set<std::string>> result;
  for (int index = 1; index <= parts; ++index) {
    std::set<std::string> part;
    // Parts count from 1, as in I/N. Positions are turned back into names so that splits of
    // differently ordered lists can be compared; at() throws on a position outside the list.
    for (std::size_t position : Shard(index, parts).positionsIn(names)) part.insert(names.at(position));
    result.push_back(part);
  }
  return result;
}

}  // namespace

TEST(Shard, PartsAreDisjointCompleteBalancedAndDependOnlyOnTheNames) {
  struct Case {
    std::size_t count;
    int parts;
  };
  // With fewer names than parts, as in 1 name for 4, some parts are empty, which is still
  // balanced.
  const Case cases[] = {{0, 1}, {0, 3}, {1, 1}, {1, 4}, {3, 4}, {4, 4}, {5, 4}, {7, 3},
                        {10, 1}, {10, 10}, {11, 10}, {100, 4}, {100, 7}, {101, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + " names in " + std::to_string(c.parts) + " parts");
    std::vector<std::string> names = shuffledNames(c.count, 1);
    std::vector<std::set<std::string>> parts = split(names, c.parts);

    std::multiset<std::string> together;
    // No part can exceed the count, so these starting values give way to the real sizes. Five
    // names in 4 parts must give sizes of 1 or 2.
    std::size_t smallest = c.count;
    std::size_t largest = 0;
    for (const auto& part : parts) {
      together.insert(part.begin(), part.end());
      smallest = std::min(smallest, part.size());
      largest = std::max(largest, part.size());
    }
    // Each name in exactly one part: no name twice (disjoint) and every name once (complete).
    EXPECT_EQ(together, std::multiset<std::string>(names.begin(), names.end()));
    EXPECT_LE(largest - smallest, 1u);
    // The same names given in another order make the same parts.
    EXPECT_EQ(split(shuffledNames(c.count, 2), c.parts), parts);
  }
}

TEST(Shard, PositionsAreInTheOrderGivenAndPartsFollowTheNamesSorted) {
  // Sorted, the five names split into a b and c d e. The first part finds a at 2 and b at 1, yet
  // gives 1 before 2, the order of the list.
  std::vector<std::string> names{"d", "b", "a", "c", "e"};
  EXPECT_EQ(Shard(1, 2).positionsIn(names), (std::vector<std::size_t>{1, 2}));     // a b
  EXPECT_EQ(Shard(2, 2).positionsIn(names), (std::vector<std::size_t>{0, 3, 4}));  // c d e
}

TEST(Shard, ParsesIOverNAndRefusesTheRest) {
  struct Case {
    const char* text;
    bool valid;
  };
  // A leading zero is accepted, but signs, spaces and a count too large for a 32-bit int are not.
  const Case cases[] = {{"1/1", true},   {"2/4", true},  {"4/4", true},   {"01/4", true},  {"0/4", false},
                        {"5/4", false},  {"1/0", false}, {"-1/4", false}, {"+1/4", false}, {"1/", false},
                        {"/4", false},   {"1", false},   {"1/4/", false}, {"1 /4", false}, {"a/b", false},
                        {"1/99999999999", false}, {"", false}};
  for (const Case& c : cases) {
    // Fresh for each case, so an earlier refusal's text cannot remain: an error must be there
    // exactly when no shard is.
    std::string error;
    std::optional<Shard> shard = Shard::parse(c.text, error);
    EXPECT_EQ(shard.has_value(), c.valid) << c.text;
    EXPECT_EQ(error.empty(), c.valid) << c.text << ": " << error;
  }
  std::string error;
  std::optional<Shard> shard = Shard::parse("2/4", error);
  ASSERT_TRUE(shard);
  EXPECT_EQ(shard->index(), 2);
  EXPECT_EQ(shard->count(), 4);
  Shard::parse("5/4", error);
  EXPECT_EQ(error, "'5/4' is not a shard: part 5 of 4 does not exist (1 <= I <= N)");
}
