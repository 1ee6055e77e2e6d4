#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "tools/sim/support/PngEncoding.h"

namespace sim {

// JPEG bytes of a picture that a person looks at rather than one a test compares: a report's screens.
// Ten times quicker to make than PNG for a screen of text and photos, at a quality where neither
// text nor edges show its loss (90, colour not subsampled). The pixels are read as they lie, so a
// pixel that is not opaque shows as if over black. Nothing when the pixels cannot be encoded.
std::optional<std::vector<std::uint8_t>> encodeJpeg(const PixelRows& pixels);

}  // namespace sim
