#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

// A file written in pieces as they come and put in place whole: the pieces go to a scratch file beside
// the target (a hidden name in the same folder), which commit() renames over the target. A file not
// committed is removed when its PendingFile ends, so that a run that stops half-way leaves neither a
// half-written file nor a scratch file, and loses nothing that was there before.
class PendingFile {
 public:
  PendingFile() = default;
  ~PendingFile();
  PendingFile(PendingFile&& other) noexcept;
  PendingFile& operator=(PendingFile&& other) noexcept;
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  // Starts the scratch file of `target` (its folder must exist). Answers an error message.
  std::optional<std::string> open(const std::filesystem::path& target);
  // Appends bytes, gathered in a buffer of a few pages before each write. Answers an error message.
  std::optional<std::string> append(std::string_view bytes);
  std::optional<std::string> append(const std::vector<std::uint8_t>& bytes);
  // Appends everything written to `other` so far and drops `other`. Answers an error message.
  std::optional<std::string> appendAndDrop(PendingFile& other);
  // Writes out what is buffered and closes the scratch file, which waits for commit(). Answers an
  // error message.
  std::optional<std::string> close();
  // Closes the scratch file if open and renames it over the target. Answers an error message.
  std::optional<std::string> commit();
  // Removes the scratch file; nothing of it reaches the target.
  void drop();

  bool isPending() const { return !scratch_.empty(); }
  const std::filesystem::path& target() const { return target_; }

 private:
  std::optional<std::string> flush();
  std::optional<std::string> failed(const std::string& what, int error);

  std::filesystem::path target_;
  std::filesystem::path scratch_;
  int fd_ = -1;
  std::string buffer_;
  std::optional<std::string> error_;
};

}  // namespace sim
