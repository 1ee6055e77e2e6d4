#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace sim {

// A hidden folder of files that are to go into the folder beside it together: each is written into it
// under its final name, and moveInto() renames them all into place. A folder not moved is removed with
// what it holds when its ScratchFolder ends, so that a run that stops half-way leaves nothing behind.
// It remembers nothing of the files it holds, so that thousands of them cost no memory.
class ScratchFolder {
 public:
  ScratchFolder() = default;
  ~ScratchFolder();
  ScratchFolder(ScratchFolder&& other) noexcept;
  ScratchFolder& operator=(ScratchFolder&& other) noexcept;
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // Makes the folder in `parent` (which must exist), named after `label`. Answers an error message.
  std::optional<std::string> make(const std::filesystem::path& parent, const std::string& label);
  bool isMade() const { return !path_.empty(); }
  const std::filesystem::path& path() const { return path_; }
  // Whether it holds a file of that name.
  bool holds(const std::string& name) const;
  // Renames each of its files into `target`, over those of the same names there, and removes it.
  // Answers an error message naming the file that could not be moved.
  std::optional<std::string> moveInto(const std::filesystem::path& target);
  // Removes it and all it holds.
  void remove();

 private:
  std::filesystem::path path_;
};

}  // namespace sim
