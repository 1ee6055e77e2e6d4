/*
 * Reads "I/N" and works out which names fall to that part. Machines need no contact with each
 * other: given the same names and the same N, each computes the same split.
 */
#include "tools/sim/runner/Shard.h"

#include <algorithm>
#include <charconv>
#include <numeric>

namespace sim {

namespace {

// from_chars takes no leading space or plus sign and reports overflow, and `stop != end` turns
// away trailing text, so "4x" and "4/8" are both refused.
std::optional<int> positiveNumber(std::string_view text) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end || value < 1) return std::nullopt;
  return value;
}

}  // namespace

std::optional<Shard> Shard::parse(std::string_view text, std::string& error) {
  std::size_t slash = text.find('/');
  std::optional<int> index;
  std::optional<int> count;
  if (slash != std::string_view::npos) {
    index = positiveNumber(text.substr(0, slash));
    count = positiveNumber(text.substr(slash + 1));
  }
  if (!index || !count) {
    error = "'" + std::string(text) + "' is not a shard: expected I/N, two whole numbers from 1, as in 2/4";
    return std::nullopt;
  }
  if (*index > *count) {
    error = "'" + std::string(text) + "' is not a shard: part " + std::to_string(*index) + " of " +
            std::to_string(*count) + " does not exist (1 <= I <= N)";
    return std::nullopt;
  }
  return Shard(*index, *count);
}

std::vector<std::size_t> Shard::positionsIn(const std::vector<std::string>& names) const {
  std::vector<std::size_t> byName(names.size());
  std::iota(byName.begin(), byName.end(), std::size_t{0});
  std::sort(byName.begin(), byName.end(), [&](std::size_t a, std::size_t b) { return names[a] < names[b]; });
  // Part k (from 0) takes the sorted places [k * size / N, (k + 1) * size / N).
  const std::size_t size = names.size();
  const auto parts = static_cast<std::size_t>(count_);
  const auto k = static_cast<std::size_t>(index_ - 1);
  // Multiplying before dividing spreads the remainder: 10 names in 4 parts are cut at 0, 2, 5, 7
  // and 10. With fewer names than parts, some parts are empty.
  std::vector<std::size_t> positions(byName.begin() + static_cast<std::ptrdiff_t>(k * size / parts),
                                     byName.begin() + static_cast<std::ptrdiff_t>((k + 1) * size / parts));
  // Back from name order to list order, so that a part plays in the order of the list.
  std::sort(positions.begin(), positions.end());
  return positions;
}

}  // namespace sim
