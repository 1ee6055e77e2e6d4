#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "tools/sim/scenario/ScenarioResult.h"

namespace sim {

// The index page of a `test` report: the counts, then one row per scenario (its name linking to its
// page, passed or failed, its times, its first message), the failed ones first.
class IndexPage {
 public:
  struct Row {
    ScenarioResult result;
    // The scenario's page relative to the index; none when its process left no page.
    std::optional<std::string> page;
  };

  // What the index of a run cut short by a signal says above its rows (which are what played).
  struct CutShort {
    std::string signal;  // "SIGINT"
    std::vector<std::string> notPlayed;
  };

  static std::string write(const std::vector<Row>& rows, const std::optional<CutShort>& cutShort = std::nullopt);
  // The rows in the order the page shows them: failed and stopped ones first, each group in the order
  // given.
  static std::vector<const Row*> ordered(const std::vector<Row>& rows);
  // Where the page of the scenario at `index` (from 0, in file order) goes, relative to the report
  // folder: "scenarios/003-landscape-row". Numbered, as two scenarios may have the same name; only
  // letters, digits, '.', '_' and '-', so that it is a link as it stands.
  static std::string pageFolder(std::size_t index, const std::string& name);
};

}  // namespace sim
