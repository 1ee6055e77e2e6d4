#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace sim {

// File names the tool makes from the names of scenarios, fitted to what a file system takes (255 bytes
// a name), with room left for the hidden scratch names written beside them.
inline constexpr std::size_t kMostNameBytes = 200;

// STEM + EXTENSION as it is when it fits in `most` bytes; else STEM cut at a whole UTF-8 character,
// then '~' and 8 hex digits of the whole stem's hash (so that long names that start alike stay apart),
// then EXTENSION.
std::string fittingName(std::string_view stem, std::string_view extension = "", std::size_t most = kMostNameBytes);

// The same for each name of a relative path, the last keeping its extension.
std::filesystem::path fittingPath(const std::filesystem::path& relative);

// The mkstemp pattern of a hidden scratch file in `folder` for `target`: ".NAME.XXXXXX", NAME cut to fit.
std::string scratchPattern(const std::filesystem::path& folder, const std::filesystem::path& target);

}  // namespace sim
