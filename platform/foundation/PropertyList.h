#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

#include "foundation/Value.h"

// Property-list files in the platform's XML and binary forms. Reading never trusts the file: anything
// malformed, too large, nested too deep or holding what the value model cannot (UIDs, integers above
// the signed 64-bit range, text that is not UTF-8) reads as nothing.
namespace foundation {

struct PropertyListLimits {
  std::size_t maxBytes = std::size_t{16} << 20;
  // Containers within containers, the root counting as 1.
  std::size_t maxDepth = 512;
  // Values in the tree once shared objects of a binary list are counted at each place they appear.
  std::size_t maxValues = std::size_t{1} << 20;
  // Bytes of text and data in the tree, shared ones counted in the same way.
  std::size_t maxPayloadBytes = std::size_t{64} << 20;
};

ValuePtr readPropertyList(std::span<const std::uint8_t> bytes, const PropertyListLimits& limits = {});

// Reads a file of this machine (for tools).
ValuePtr readPropertyListFile(const std::filesystem::path& hostPath);

// Read a device file (see DeviceRoot); nothing when it is missing, unreadable, malformed, too large or
// when its root is of another type.
ValuePtr dictionaryWithContentsOfFile(std::string_view devicePath);
ValuePtr arrayWithContentsOfFile(std::string_view devicePath);

enum class PlistFormat { Xml, Binary };

// Writers for tools and tests; the platform itself writes no file. Absent array elements and
// dictionary values are left out. Empty on failure.
std::vector<std::uint8_t> writePropertyList(const Value& root, PlistFormat format);
bool writePropertyListFile(const std::filesystem::path& hostPath, const Value& root, PlistFormat format);

}  // namespace foundation
