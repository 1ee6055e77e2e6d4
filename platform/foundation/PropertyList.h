#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

#include "foundation/PropertyListLimits.h"
#include "foundation/PropertyListWriter.h"
#include "foundation/Value.h"

// Property-list files in the platform's XML and binary forms, parsed by libplist once a guard has
// checked them. Reading never trusts the file: anything malformed, beyond the limits or holding what
// the value model cannot (UIDs, integers above the signed 64-bit range, text that is not UTF-8) reads
// as nothing.
namespace foundation {

ValuePtr readPropertyList(std::span<const std::uint8_t> bytes, const PropertyListLimits& limits = {});

// Reads a file of this machine (for tools).
ValuePtr readPropertyListFile(const std::filesystem::path& hostPath);

// Read a device file (see DeviceRoot); nothing when it is missing, unreadable, malformed, too large or
// when its root is of another type.
ValuePtr dictionaryWithContentsOfFile(std::string_view devicePath);
ValuePtr arrayWithContentsOfFile(std::string_view devicePath);

}  // namespace foundation
