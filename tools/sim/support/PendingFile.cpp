/*
 * Gathers pieces in a buffer, writes them to a scratch file and renames that over the target on
 * commit(). scratch_ tells whether there is a file to commit or remove, fd_ whether it can still
 * be written: open() sets both, close() ends fd_ alone, and commit() and drop() leave both
 * cleared. An error kept by failed() stays in error_ until the next open(), so append() and
 * close() answer it again and commit() drops the file instead of renaming it.
 */
#include "tools/sim/support/PendingFile.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "tools/sim/support/FileNames.h"

namespace sim {

namespace fs = std::filesystem;

namespace {

// Bytes gathered before a write.
constexpr std::size_t kBufferSize = 64 * 1024;

}  // namespace

PendingFile::~PendingFile() { drop(); }

// fd_ and scratch_ are emptied in `other`, or its destructor would close the descriptor and remove
// the file that now belong here.
PendingFile::PendingFile(PendingFile&& other) noexcept
    : target_(std::move(other.target_)),
      scratch_(std::exchange(other.scratch_, {})),
      fd_(std::exchange(other.fd_, -1)),
      buffer_(std::move(other.buffer_)),
      error_(std::move(other.error_)) {}

PendingFile& PendingFile::operator=(PendingFile&& other) noexcept {
  if (this != &other) {
    drop();
    target_ = std::move(other.target_);
    scratch_ = std::exchange(other.scratch_, {});
    fd_ = std::exchange(other.fd_, -1);
    buffer_ = std::move(other.buffer_);
    error_ = std::move(other.error_);
  }
  return *this;
}

std::optional<std::string> PendingFile::open(const fs::path& target) {
  drop();
  target_ = target;
  error_.reset();
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  std::string pattern = scratchPattern(folder, target);
  int fd = mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) return failed("cannot write " + target.string(), errno);
  // Readable as any new file the user makes.
  mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  fd_ = fd;
  scratch_ = pattern;
  return std::nullopt;
}

std::optional<std::string> PendingFile::append(std::string_view bytes) {
  if (error_) return error_;
  // This error is kept too: an append after close() makes a later commit() drop the file.
  if (fd_ < 0) return failed("cannot write " + target_.string() + ": it is not open", EBADF);
  buffer_.append(bytes);
  // A piece is not split: 60 KiB in the buffer and 10 KiB more go out as one flush of 70 KiB.
  if (buffer_.size() >= kBufferSize) return flush();
  return std::nullopt;
}

std::optional<std::string> PendingFile::append(const std::vector<std::uint8_t>& bytes) {
  return append(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::optional<std::string> PendingFile::appendAndDrop(PendingFile& other) {
  // The file is read back by its path, so what `other` still buffers has to be written out first.
  if (auto error = other.close()) return error;
  int in = ::open(other.scratch_.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return failed("cannot read " + other.scratch_.string(), errno);
  std::string chunk(kBufferSize, '\0');
  std::optional<std::string> error;
  for (;;) {
    ssize_t n = ::read(in, chunk.data(), chunk.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // Part of `other` may be appended already; the kept error stops commit() from putting that
      // in place.
      error = failed("cannot read " + other.scratch_.string(), errno);
      break;
    }
    if (n == 0) break;
    if ((error = append(std::string_view(chunk.data(), static_cast<std::size_t>(n))))) break;
  }
  ::close(in);
  other.drop();
  return error;
}

// After a failure the buffer stays as it was though part of it may be written; error_ then bars
// another flush, so no bytes go out twice.
std::optional<std::string> PendingFile::flush() {
  std::size_t written = 0;
  while (written < buffer_.size()) {
    ssize_t n = ::write(fd_, buffer_.data() + written, buffer_.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return failed("cannot write " + target_.string(), n < 0 ? errno : ENOSPC);
    written += static_cast<std::size_t>(n);
  }
  buffer_.clear();
  return std::nullopt;
}

std::optional<std::string> PendingFile::close() {
  if (error_) return error_;
  if (fd_ < 0) return std::nullopt;
  auto error = flush();
  // A closed file may wait long for its commit, beside thousands of others: it keeps no buffer.
  std::string().swap(buffer_);
  // fd_ is cleared before the close, so that drop() does not close the same number again, even
  // when this close fails.
  int fd = std::exchange(fd_, -1);
  if (::close(fd) != 0 && !error) error = failed("cannot write " + target_.string(), errno);
  return error;
}

std::optional<std::string> PendingFile::commit() {
  if (scratch_.empty()) return "cannot write " + target_.string() + ": it is not open";
  if (auto error = close()) {
    drop();
    return error;
  }
  if (::rename(scratch_.c_str(), target_.c_str()) != 0) {
    auto error = failed("cannot write " + target_.string(), errno);
    drop();
    return error;
  }
  // The scratch name is gone after the rename; cleared, it leaves nothing for drop() to remove,
  // and a second commit() answers an error.
  scratch_.clear();
  return std::nullopt;
}

void PendingFile::drop() {
  if (fd_ >= 0) ::close(std::exchange(fd_, -1));
  if (!scratch_.empty()) ::unlink(scratch_.c_str());
  scratch_.clear();
  buffer_.clear();
}

std::optional<std::string> PendingFile::failed(const std::string& what, int error) {
  error_ = what + ": " + std::strerror(error);
  return error_;
}

}  // namespace sim
