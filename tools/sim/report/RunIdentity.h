#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sim {

// Which run of `test` a JUnit file or a report is of: what it was asked to play (the paths, the device
// matrix, the names picked) and which shard of it. `merge` joins only the shards of one run.
struct RunIdentity {
  // As given, each made relative to the working folder it was given in ("suite", whether given as
  // "./suite/" or by its absolute path), so that machines with checkouts in different folders agree.
  std::vector<std::string> paths;
  std::size_t shard = 1;  // from 1
  std::size_t shards = 1;
  std::vector<std::string> devices;
  std::vector<std::string> orientations;
  // The --grep and --grep-invert values, in the order given.
  std::vector<std::string> grep;
  std::vector<std::string> grepInvert;

  // A path given on the command line as it is kept: relative to the working folder, normalised.
  static std::string pathAsGiven(const std::string& path);

  // The same run, whichever shard of it.
  bool sameRun(const RunIdentity& other) const;
  // The whole run of which this is a shard.
  RunIdentity whole() const;
  // The command that plays it: "test suite --devices iphone4,ipad --shard 2/3".
  std::string command() const;
  // The command of the run with the shard left open: "test suite --shard I/3" ("test suite" when whole).
  std::string runCommand() const;

  nlohmann::json toJson() const;
  // Nothing, with the reason in `error`, for a value that is not what toJson writes.
  static std::optional<RunIdentity> fromJson(const nlohmann::json& value, std::string& error);
  // As JUnit <property> elements: one "path" each, "shard" ("2/3"), and the others when given.
  std::vector<std::pair<std::string, std::string>> properties() const;
  static std::optional<RunIdentity> fromProperties(
      const std::vector<std::pair<std::string, std::string>>& properties, std::string& error);
};

}  // namespace sim
