#include "tools/sim/support/FilePlace.h"

#include "tools/sim/support/AbsolutePath.h"

namespace sim {

namespace fs = std::filesystem;

namespace {

// The path with its links resolved as far as it exists; spelled as given when that cannot be done.
fs::path resolved(const fs::path& path) {
  std::error_code ec;
  fs::path full = fs::weakly_canonical(absolutePath(path), ec);
  if (ec) full = absolutePath(path);
  // "out/" is out.
  if (!full.has_filename() && full.has_relative_path()) full = full.parent_path();
  return full;
}

bool sameExisting(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  return fs::equivalent(a, b, ec) && !ec;
}

}  // namespace

bool FilePlace::same(const fs::path& a, const fs::path& b) {
  return sameExisting(a, b) || resolved(a) == resolved(b);
}

bool FilePlace::within(const fs::path& path, const fs::path& folder) {
  const fs::path resolvedFolder = resolved(folder);
  // Each folder on the way up is compared by what it is (a bind mount of the folder is the folder too).
  for (fs::path part = resolved(path);; part = part.parent_path()) {
    if (part == resolvedFolder || sameExisting(part, folder)) return true;
    if (!part.has_relative_path()) return false;
  }
}

}  // namespace sim
