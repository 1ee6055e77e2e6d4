#pragma once

#include <optional>
#include <string>
#include <vector>

namespace sim {

// What failed when each scenario of a set of paths was last played by `test`, kept in OUT/last-run.json
// so that `test --last-failed` can play those alone. The file holds one record for each set of paths
// tested (told apart by the paths given), so that a run of other paths neither reads nor loses them.
class LastRun {
 public:
  static constexpr const char* kFileName = "last-run.json";

  struct Record {
    // The paths given, absolute, in order and without repeats: the record's key.
    std::vector<std::string> paths;
    // The names of the scenarios that failed when last played, in name order.
    std::vector<std::string> failed;
  };
  // A scenario played by a run and whether it passed.
  struct Played {
    std::string name;
    bool passed = false;
  };

  // The records of the file's text; none for a text that is not such a file (as if no run had been).
  static std::vector<Record> parse(const std::string& text);
  static std::string write(const std::vector<Record>& records);

  // The key of the paths `test` was given (relative ones taken from the working folder).
  static std::vector<std::string> keyOf(const std::vector<std::string>& paths);
  static const Record* find(const std::vector<Record>& records, const std::vector<std::string>& key);

  // The failed names after a run that played `played` out of `names` (the whole list of the paths):
  // a scenario played takes its new outcome, one not played keeps its earlier one, one no longer
  // among `names` is forgotten.
  static std::vector<std::string> failedAfter(const std::vector<std::string>& before, const std::vector<Played>& played,
                                              const std::vector<std::string>& names);
  // `records` with the record of `key` replaced by (or given) `failed`.
  static std::vector<Record> withRecord(std::vector<Record> records, const std::vector<std::string>& key,
                                        std::vector<std::string> failed);

  // The positions in `names` of the scenarios in `failed`, in increasing order.
  static std::vector<std::size_t> positionsIn(const std::vector<std::string>& names,
                                              const std::vector<std::string>& failed);
};

}  // namespace sim
