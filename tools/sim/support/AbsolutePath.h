#pragma once

#include <filesystem>

namespace sim {

// The path made absolute against the working folder and lexically normalised; the path as it is,
// normalised, when the working folder cannot be read. Two spellings of one file compare equal.
std::filesystem::path absolutePath(const std::filesystem::path& path);

}  // namespace sim
