#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/sim/report/RunIdentity.h"

namespace sim {

// Whether the inputs of a `merge` are the shards of one run: every input of the same run, and of each
// kind (JUnit files, report folders) each shard of it once.
class RunShards {
 public:
  struct Input {
    std::string name;  // the file or folder, named in messages
    RunIdentity run;
  };

  // Nothing when they are; otherwise what is wrong, naming the inputs at fault: those of another run
  // than the one most inputs are of, a shard given twice, the shards missing.
  static std::optional<std::string> check(const std::vector<std::vector<Input>>& kinds);
};

}  // namespace sim
