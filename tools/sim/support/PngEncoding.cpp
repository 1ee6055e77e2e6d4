#include "tools/sim/support/PngEncoding.h"

#include "tools/sim/support/OutputFile.h"

namespace sim {

namespace {

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* bytes = static_cast<std::vector<std::uint8_t>*>(closure);
  bytes->insert(bytes->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> encodePng(cairo_surface_t* picture) {
  std::vector<std::uint8_t> bytes;
  if (!picture || cairo_surface_write_to_png_stream(picture, appendBytes, &bytes) != CAIRO_STATUS_SUCCESS) {
    return std::nullopt;
  }
  return bytes;
}

std::optional<std::string> writePng(cairo_surface_t* picture, const std::filesystem::path& file) {
  auto bytes = encodePng(picture);
  if (!bytes) return "cannot write " + file.string();
  return OutputFile::replace(file, *bytes);
}

}  // namespace sim
