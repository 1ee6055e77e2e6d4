#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/sim/runner/DeviceMatrix.h"

namespace sim {

// What failed when each scenario of a set of paths was last played by `test`, kept in OUT/last-run.json
// so that `test --last-failed` can play those alone. The file holds one record for each set of paths
// tested (told apart by the paths given, in any order), so that a run of other paths neither reads
// nor loses them.
class LastRun {
 public:
  static constexpr const char* kFileName = "last-run.json";

  // A scenario that failed when last played.
  struct Failure {
    // Its name without a combination (its folder under --out).
    std::string scenario;
    // The device and orientation it played in; none without a matrix.
    DeviceMatrix::Combination combination;
    // The part of the run that played it ("2/4"); none for a run that was not split.
    std::optional<std::string> shard;

    // As `test` names the play: "row [ipad landscape]".
    std::string name() const;
    bool operator==(const Failure& other) const;
  };
  struct Record {
    // The paths given, absolute, sorted and without repeats: the record's key.
    std::vector<std::string> paths;
    // In the order of their scenario, device and orientation.
    std::vector<Failure> failed;
  };
  // A scenario played by a run and whether it passed.
  struct Played {
    std::string scenario;
    DeviceMatrix::Combination combination;
    bool passed = false;
  };
  // What a file holds; `damage` says why its text is not a record of runs, when it is not (its records
  // are then none).
  struct Contents {
    std::vector<Record> records;
    std::optional<std::string> damage;
  };

  static Contents parse(const std::string& text);
  static std::string write(const std::vector<Record>& records);

  // The key of the paths `test` was given (relative ones taken from the working folder).
  static std::vector<std::string> keyOf(const std::vector<std::string>& paths);
  static const Record* find(const std::vector<Record>& records, const std::vector<std::string>& key);

  // The failures after a run that played `played`, as part `shard` of the run when it was split, out
  // of `scenarios` (every scenario of the paths): a play takes its new outcome, a failure not played
  // again is kept, and one of a scenario no longer among `scenarios` is forgotten.
  static std::vector<Failure> failedAfter(const std::vector<Failure>& before,
                                          const std::vector<Played>& played,
                                          const std::optional<std::string>& shard,
                                          const std::vector<std::string>& scenarios);
  // `records` with the record of `key` replaced by (or given) `failed`.
  static std::vector<Record> withRecord(std::vector<Record> records, const std::vector<std::string>& key,
                                        std::vector<Failure> failed);
};

}  // namespace sim
