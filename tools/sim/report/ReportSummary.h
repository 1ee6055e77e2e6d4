#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "tools/sim/report/RunIdentity.h"
#include "tools/sim/scenario/ScenarioResult.h"

namespace sim {

// What a `test` report holds, written beside its index.html as report.json so that `merge` can join
// the reports of a suite's shards without reading their pages: each scenario's result, its page, and
// where it stands in the suite (the scenarios picked before a shard's split, in file order); which run
// it is of, and whether that run was cut short.
class ReportSummary {
 public:
  static constexpr const char* kFileName = "report.json";

  struct Entry {
    std::size_t position = 0;  // from 0, among suiteSize
    ScenarioResult result;
    // The scenario's page relative to the report folder; none when its process left no page.
    std::optional<std::string> page;
  };
  struct Summary {
    std::size_t suiteSize = 0;
    std::vector<Entry> entries;
    RunIdentity run;
    // The signal that cut the run short ("SIGINT"), when one did: the entries are then what played.
    std::optional<std::string> cutShort;
  };

  static std::string write(const Summary& summary);
  // Nothing, with the reason in `error`, for a text that is not such a summary.
  static std::optional<Summary> parse(const std::string& text, std::string& error);
};

}  // namespace sim
