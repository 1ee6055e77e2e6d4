#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "foundation/Value.h"

// Property-list writers for tools and tests; the platform itself writes no file.
namespace foundation {

enum class PlistFormat { Xml, Binary };

// Absent array elements and dictionary values are left out. Empty on failure.
std::vector<std::uint8_t> writePropertyList(const Value& root, PlistFormat format);
bool writePropertyListFile(const std::filesystem::path& hostPath, const Value& root, PlistFormat format);

}  // namespace foundation
