/*
 * Resolves paths as text against the working folder, without following symbolic links.
 */
#include "tools/sim/support/AbsolutePath.h"

namespace sim {

std::filesystem::path absolutePath(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::path full = std::filesystem::absolute(path, ec);
  return (ec ? path : full).lexically_normal();
}

}  // namespace sim
