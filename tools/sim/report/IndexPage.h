#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tools/sim/scenario/ScenarioResult.h"

namespace sim {

// The index page of a `test` report: the counts, what ran (the paths, the command line, the seed, the
// date, the matrix, the shard), then one row per scenario (its name linking to its page, passed, failed
// or not played, its times, its first message), the failed ones first, the ones not played last. A
// script in the page filters the rows by status and by text as it is typed.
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
  // What the page says of the run, each a label and its value ("Seed", "1"), in order.
  using Facts = std::vector<std::pair<std::string, std::string>>;

  static std::string write(const std::vector<Row>& rows, const Facts& facts = {},
                           const std::optional<CutShort>& cutShort = std::nullopt);
  // The rows in the order the page shows them: failed and stopped ones first, then the passed ones,
  // then those not played, each group in the order given.
  static std::vector<const Row*> ordered(const std::vector<Row>& rows);
  // Where the page of the scenario at `index` (from 0, in file order) goes, relative to the report
  // folder: "scenarios/003-landscape-row". Numbered, as two scenarios may have the same name; only
  // letters, digits, '.', '_' and '-', so that it is a link as it stands; a long name cut to fit the
  // file system ends in '~' and a hash of it (see fittingName).
  static std::string pageFolder(std::size_t index, const std::string& name);
};

}  // namespace sim
