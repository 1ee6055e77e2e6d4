#pragma once

#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace sim {

// A drawn picture as PNG bytes; nothing when it cannot be encoded.
std::optional<std::vector<std::uint8_t>> encodePng(cairo_surface_t* picture);
// Writes it whole (see OutputFile). Answers an error message.
std::optional<std::string> writePng(cairo_surface_t* picture, const std::filesystem::path& file);

}  // namespace sim
