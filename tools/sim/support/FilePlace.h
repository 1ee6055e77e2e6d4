#pragma once

#include <filesystem>

namespace sim {

// Where a path leads, told by what it is rather than how it is spelled: "out/", "./out", "out/.", a
// symbolic link to out and a hard link to a file are all the same place.
class FilePlace {
 public:
  // Whether `path` is `folder` or lies under it (through links too); `path` need not exist yet.
  static bool within(const std::filesystem::path& path, const std::filesystem::path& folder);
  // Whether the two paths are the same file or folder.
  static bool same(const std::filesystem::path& a, const std::filesystem::path& b);
};

}  // namespace sim
