#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tools/sim/runner/Shard.h"

namespace sim {

// What a `test` run says of itself in its report's index and its JUnit file: the paths given, the
// command line, the seed, when it started, the device matrix and the shard.
struct RunFacts {
  using Pairs = std::vector<std::pair<std::string, std::string>>;

  std::vector<std::string> paths;
  std::string commandLine;  // empty when not known (a run from the tests)
  std::optional<std::uint64_t> seed;
  std::string startedAt;  // "2027-01-03T14:02:31", UTC
  std::vector<std::string> devices;
  std::vector<std::string> orientations;
  std::optional<Shard> shard;

  // As the index shows them, each a label and its value.
  Pairs shown() const;
  // The JUnit suite's properties beside those that say which run it is (RunIdentity::properties: the
  // paths, the shard, the matrix): the seed ("none" without one) and the command line.
  Pairs properties() const;

  // The time now as startedAt writes it.
  static std::string utcNow();
  // The command line as a shell would take it back: each argument that needs it in single quotes.
  static std::string commandLineOf(int argc, const char* const* argv);
};

}  // namespace sim
