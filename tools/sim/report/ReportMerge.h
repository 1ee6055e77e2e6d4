#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "tools/sim/report/ReportSummary.h"

namespace sim {

// How the reports of a suite's shards (`test --shard I/N --report DIR`) join into the report one
// unsharded run would have written: every scenario once, at its place in the suite, its page moved to
// the folder that place gives it (IndexPage::pageFolder).
class ReportMerge {
 public:
  struct Input {
    std::string folder;  // named in messages
    ReportSummary::Summary summary;
  };
  // A scenario's page folder to copy from an input into the merged report.
  struct Copy {
    std::size_t input = 0;
    std::string from;  // relative to the input's folder
    std::string to;    // relative to the merged report's folder
  };
  struct Plan {
    ReportSummary::Summary summary;  // in the suite's order, the pages where the copies put them
    std::vector<Copy> copies;
  };

  // Nothing, with a message in `error`, when the inputs overlap (a scenario in two of them) or
  // disagree (suites of different sizes, one place held by two different scenarios), each case named
  // with its folders, or when a page lies outside its folder. The merged summary says it is of `run`.
  static std::optional<Plan> plan(const std::vector<Input>& inputs, const RunIdentity& run, std::string& error);
};

}  // namespace sim
