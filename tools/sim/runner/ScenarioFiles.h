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
    // The path under the folder given, without ".scenario"; a file given: its stem. Two files that
    // would have the same name are told apart by as many of their folders as it takes ("a/x", "b/x").
    std::string name;
    std::filesystem::path path;
    // Given on the command line rather than found in a folder given.
    bool given = false;
  };

  // The files given, and every *.scenario file under each folder given (sorted), in the order given,
  // each file once. Nothing, with a message, when a path does not exist.
  static std::optional<std::vector<Found>> collect(const std::vector<std::string>& paths, std::string& error);

  // The text of a scenario file. Nothing, with the reason, for a path that is not a regular file (a
  // folder, a FIFO), cannot be read or is not UTF-8.
  static std::optional<std::string> read(const std::filesystem::path& path, std::string& reason);

  // Makes the names unique, each name that more than one file has becoming the shortest ending of
  // its path (without ".scenario") that no other file of the list shares.
  static void makeNamesUnique(std::vector<Found>& found);

 private:
  static void withoutRepeats(std::vector<Found>& found);
};

}  // namespace sim
