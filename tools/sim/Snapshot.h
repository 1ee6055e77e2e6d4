#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "host/Host.h"

namespace sim {

// Draws the host's window as it shows at the current moment into a PNG file. Answers an error
// message, or nothing when the file was written.
std::optional<std::string> writeSnapshot(host::Host& host, const std::filesystem::path& file);

}  // namespace sim
