#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

// Files written whole or not at all: the bytes go to a scratch file beside the target, which is then
// renamed into place, so a failed write leaves no half-written file and loses nothing already there.
class OutputFile {
 public:
  // Writes `bytes` to `file`, replacing it; makes its folder when missing. Answers an error message.
  static std::optional<std::string> replace(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes);
  static std::optional<std::string> replace(const std::filesystem::path& file, std::string_view text);

  // Writes `bytes` to the first free name PREFIX-001EXTENSION, PREFIX-002EXTENSION ... in `folder`,
  // never over an existing file; answers the path written, or an error message in `error`.
  static std::optional<std::filesystem::path> writeNumbered(const std::filesystem::path& folder, const std::string& prefix,
                                                            const std::string& extension,
                                                            const std::vector<std::uint8_t>& bytes, std::string& error);
};

}  // namespace sim
