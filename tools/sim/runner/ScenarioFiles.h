#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace sim {

// Finding and reading scenario files.
class ScenarioFiles {
 public:
  struct Found {
    std::string name;  // the path under the folder given, without ".scenario"; a file given: its stem
    std::filesystem::path path;
  };

  // The files given, and every *.scenario file under each folder given (sorted), in the order given.
  // Nothing, with a message, when a path does not exist.
  static std::optional<std::vector<Found>> collect(const std::vector<std::string>& paths, std::string& error);

  // The text of a scenario file. Nothing, with the reason, for a path that is not a regular file (a
  // folder, a FIFO), cannot be read or is not UTF-8.
  static std::optional<std::string> read(const std::filesystem::path& path, std::string& reason);
};

}  // namespace sim
