#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace sim {

// Checks of the places a command will write to, made before anything plays, so that a run is not
// lost to a path that could never be written. Each answers an error message that says why.
class OutputPaths {
 public:
  // A folder that can be written in: made (with its parents) when missing. `what` names it in the
  // message ("the frames folder "), if given.
  static std::optional<std::string> checkFolder(const std::filesystem::path& folder, const std::string& what = "");
  // A file that can be written whole: not a folder, in a folder that can be written in. `what` names
  // it in the message ("the recording "), if given.
  static std::optional<std::string> checkFile(const std::filesystem::path& file, const std::string& what = "");

  // As checkFolder and checkFile, but making nothing: the folder, or the part of its path that exists,
  // is tried instead, so that a command refused later leaves no empty folder behind.
  static std::optional<std::string> checkFolderToMake(const std::filesystem::path& folder, const std::string& what = "");
  static std::optional<std::string> checkFileToMake(const std::filesystem::path& file, const std::string& what = "");
};

}  // namespace sim
