#pragma once

#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace sim {

// Pixels as cairo draws them and the PNG decoder gives them: premultiplied native-endian ARGB32,
// `stride` bytes from the start of a row to the next.
struct PixelRows {
  const unsigned char* data = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;

  // A picture's pixels (flushed first); empty rows for anything but an ARGB32 image surface.
  static PixelRows of(cairo_surface_t* picture);
};

// PNG bytes made for speed rather than the smallest file: every picture the tool writes is drawn
// anew for each frame or line, and a smaller file would cost several times the drawing. The pixels
// are written unpremultiplied, as RGB when every one is opaque and as RGBA otherwise, each row run
// through the Paeth filter and deflated by zlib's run-length strategy: a screen of flat areas and
// repeated rows shrinks about as well as at zlib's default level, in a fifth of the time.
// Nothing when the pixels cannot be encoded.
std::optional<std::vector<std::uint8_t>> encodePng(const PixelRows& pixels);
std::optional<std::vector<std::uint8_t>> encodePng(cairo_surface_t* picture);
// Writes them whole (see OutputFile). Answers an error message.
std::optional<std::string> writePng(const PixelRows& pixels, const std::filesystem::path& file);
std::optional<std::string> writePng(cairo_surface_t* picture, const std::filesystem::path& file);

}  // namespace sim
