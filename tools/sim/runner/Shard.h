#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

// One of N parts of a list of scenarios (`test --shard I/N`), so that N machines can play a suite
// between them. The split depends only on the names: the names sorted, part I takes the I-th of N runs
// of them in a row, whose sizes differ by at most one. The N parts are disjoint and together the list.
class Shard {
 public:
  // "I/N" with 1 <= I <= N, both decimal numbers; nothing, with the reason, otherwise.
  static std::optional<Shard> parse(std::string_view text, std::string& error);

  Shard(int index, int count) : index_(index), count_(count) {}
  int index() const { return index_; }
  int count() const { return count_; }

  // The positions in `names` (unique names) of those in this part, in increasing order.
  std::vector<std::size_t> positionsIn(const std::vector<std::string>& names) const;

 private:
  int index_;  // from 1
  int count_;
};

}  // namespace sim
