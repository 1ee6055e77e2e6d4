/*
 * Puts bytes in place under a final name by way of a scratch file in the same folder, so that the
 * last step is a rename and not a copy. replace() and writeNumbered() share writeScratch() and
 * differ in that step: the first renames over what is there, the second goes through
 * renameNoReplace() and tries the next number when the name is taken. Once writeScratch() answers
 * a path, its caller has to rename or unlink that file.
 */
#include "tools/sim/support/OutputFile.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "tools/sim/support/FileNames.h"

namespace sim {

namespace fs = std::filesystem;

namespace {

// Writes the bytes to a new scratch file in `folder`; answers its path, or an error message in `error`.
std::optional<fs::path> writeScratch(const fs::path& folder, const fs::path& target,
                                     const std::vector<std::uint8_t>& bytes, std::string& error) {
  std::string pattern = scratchPattern(folder, target);
  int fd = mkstemp(pattern.data());
  if (fd < 0) {
    error = "cannot write " + target.string() + ": " + std::strerror(errno);
    return std::nullopt;
  }
  // Readable as any new file the user makes.
  mode_t mask = umask(0);
  umask(mask);
  // mkstemp() makes the file for its owner alone; a mask of 022 gives 0666 & ~022 = 0644 here.
  fchmod(fd, 0666 & ~mask);
  std::size_t written = 0;
  while (written < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    written += static_cast<std::size_t>(n);
  }
  int savedErrno = errno;
  bool closed = ::close(fd) == 0;
  // close() can report a write error that was put off, so a failed close counts as a failed write.
  if (written != bytes.size() || !closed) {
    ::unlink(pattern.c_str());
    error = "cannot write " + target.string() + ": " + std::strerror(written != bytes.size() ? savedErrno : errno);
    return std::nullopt;
  }
  return fs::path(pattern);
}

// Renames `from` to `to` unless `to` exists; answers 0 or the errno.
int renameNoReplace(const fs::path& from, const fs::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  // EINVAL or ENOSYS means that this rename is not supported; any other errno, EEXIST included, is
  // the answer.
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // A file system without that kind of rename: a new link also fails when the name is taken.
  if (::link(from.c_str(), to.c_str()) != 0) return errno;
  ::unlink(from.c_str());
  return 0;
}

fs::path folderOf(const fs::path& file) { return file.has_parent_path() ? file.parent_path() : fs::path("."); }

}  // namespace

std::optional<std::string> OutputFile::replace(const fs::path& file, std::string_view text) {
  return replace(file, std::vector<std::uint8_t>(text.begin(), text.end()));
}

std::optional<std::string> OutputFile::replace(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
  fs::path folder = folderOf(file);
  std::error_code ec;
  // A failure here is not looked at: writeScratch() then fails in the missing folder, and its
  // error is answered.
  fs::create_directories(folder, ec);
  if (fs::is_directory(file, ec)) return "cannot write " + file.string() + ": it is a folder";
  std::string error;
  auto scratch = writeScratch(folder, file, bytes, error);
  if (!scratch) return error;
  if (::rename(scratch->c_str(), file.c_str()) != 0) {
    error = "cannot write " + file.string() + ": " + std::strerror(errno);
    ::unlink(scratch->c_str());
    return error;
  }
  return std::nullopt;
}

std::optional<fs::path> OutputFile::writeNumbered(const fs::path& folder, const std::string& prefix,
                                                  const std::string& extension, const std::vector<std::uint8_t>& bytes,
                                                  std::string& error) {
  constexpr int kMostNumbers = 100'000;
  for (int number = 1; number < kMostNumbers; ++number) {
    char digits[16];
    // Three digits are the least width: 7 gives 007, 1000 gives 1000, and the last number tried is
    // 99999.
    std::snprintf(digits, sizeof digits, "%03d", number);
    fs::path file = folder / (prefix + "-" + digits + extension);
    std::error_code ec;
    // The link itself is looked at, so a name held by a link that leads nowhere counts as taken.
    if (fs::exists(fs::symlink_status(file, ec))) continue;
    auto scratch = writeScratch(folder, file, bytes, error);
    if (!scratch) return std::nullopt;
    // Never over a file that appeared meanwhile.
    int renameErrno = renameNoReplace(*scratch, file);
    if (renameErrno == 0) return file;
    ::unlink(scratch->c_str());
    // Another file took the name after the check above; the next number gets a scratch file of its
    // own.
    if (renameErrno == EEXIST) continue;
    error = "cannot write " + file.string() + ": " + std::strerror(renameErrno);
    return std::nullopt;
  }
  error = "no free name " + prefix + "-NNN" + extension + " is left in " + folder.string();
  return std::nullopt;
}

}  // namespace sim
