/*
 * Turns premultiplied ARGB32 pixels into a PNG held in memory, and on request puts it in a file.
 * The cairo overloads first go through PixelRows::of, then share the path of the raw-pixel ones.
 * encodePng checks the sizes and owns the buffers, runPngEncode drives libpng row by row, and
 * appendBytes collects the output. libpng reports errors by a long jump, which skips destructors,
 * so the objects that need them are kept outside the function that is jumped into.
 */
#include "tools/sim/support/PngEncoding.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstring>

#include "tools/sim/support/OutputFile.h"

namespace sim {

namespace {

// Copying the four bytes avoids a cast that would break aliasing rules. The row offset is worked
// out in ptrdiff_t, as it can pass the range of int in a large picture.
std::uint32_t pixelAt(const PixelRows& pixels, int x, int y) {
  std::uint32_t pixel;
  std::memcpy(&pixel, pixels.data + static_cast<std::ptrdiff_t>(y) * pixels.stride + std::ptrdiff_t{x} * 4, 4);
  return pixel;
}

bool everyPixelOpaque(const PixelRows& pixels) {
  for (int y = 0; y < pixels.height; ++y) {
    for (int x = 0; x < pixels.width; ++x) {
      if ((pixelAt(pixels, x, y) >> 24) != 0xFF) return false;
    }
  }
  return true;
}

// One row as PNG samples: R, G, B (and A), the colours unpremultiplied.
void straightRow(const PixelRows& pixels, int y, bool withAlpha, unsigned char* out) {
  for (int x = 0; x < pixels.width; ++x) {
    const std::uint32_t pixel = pixelAt(pixels, x, y);
    const std::uint32_t alpha = pixel >> 24;
    std::uint32_t red = (pixel >> 16) & 0xFF;
    std::uint32_t green = (pixel >> 8) & 0xFF;
    std::uint32_t blue = pixel & 0xFF;
    // A fully transparent pixel has no colour to recover, and dividing by its alpha would be a
    // division by zero.
    if (alpha == 0) {
      red = green = blue = 0;
    } else if (alpha != 0xFF) {
      // Adding half of alpha rounds to the nearest value: red 64 at alpha 128 gives (16320 + 64) /
      // 128 = 128. Premultiplied colours do not exceed alpha, which keeps the result within 255.
      red = (red * 255 + alpha / 2) / alpha;
      green = (green * 255 + alpha / 2) / alpha;
      blue = (blue * 255 + alpha / 2) / alpha;
    }
    *out++ = static_cast<unsigned char>(red);
    *out++ = static_cast<unsigned char>(green);
    *out++ = static_cast<unsigned char>(blue);
    if (withAlpha) *out++ = static_cast<unsigned char>(alpha);
  }
}

// A C++ exception must not travel through libpng's C code, so it is caught here. png_error is
// called after the handler has ended, because its long jump would otherwise leave the exception
// uncleaned.
void appendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* bytes = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  bool appended = true;
  try {
    bytes->insert(bytes->end(), data, data + length);
  } catch (...) {
    appended = false;
  }
  if (!appended) png_error(png, "out of memory");
}

void flushNothing(png_structp) {}

[[noreturn]] void jumpBack(png_structp png, png_const_charp) { png_longjmp(png, 1); }

void ignoreWarning(png_structp, png_const_charp) {}

// Holds no object with a destructor: libpng's errors jump back into it. `row` has room for a row of
// RGBA samples.
bool runPngEncode(const PixelRows& pixels, std::vector<std::uint8_t>& bytes, unsigned char* row) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, jumpBack, ignoreWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  // setjmp answers 0 when first called and 1 when jumpBack returns here, so one branch frees the
  // structs both for a failed info allocation and for any later libpng error.
  if (!info || setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &bytes, appendBytes, flushNothing);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_PAETH);
  png_set_compression_strategy(png, Z_RLE);
  png_set_compression_level(png, 1);
  png_set_compression_buffer_size(png, 1 << 16);
  // This has to be settled before the header goes out, since the header fixes three or four
  // samples a pixel for every row. It costs a pass over the pixels that ends at the first one not
  // opaque.
  const bool withAlpha = !everyPixelOpaque(pixels);
  png_set_IHDR(png, info, static_cast<png_uint_32>(pixels.width), static_cast<png_uint_32>(pixels.height), 8,
               withAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
  png_write_info(png, info);
  for (int y = 0; y < pixels.height; ++y) {
    straightRow(pixels, y, withAlpha, row);
    png_write_row(png, row);
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

PixelRows PixelRows::of(cairo_surface_t* picture) {
  if (!picture || cairo_surface_get_type(picture) != CAIRO_SURFACE_TYPE_IMAGE ||
      cairo_image_surface_get_format(picture) != CAIRO_FORMAT_ARGB32) {
    return {};
  }
  // Drawing that cairo has yet to finish must reach the memory before it is read. The data pointer
  // is borrowed, so the rows are good only while the surface lives.
  cairo_surface_flush(picture);
  return {cairo_image_surface_get_data(picture), cairo_image_surface_get_width(picture),
          cairo_image_surface_get_height(picture), cairo_image_surface_get_stride(picture)};
}

std::optional<std::vector<std::uint8_t>> encodePng(const PixelRows& pixels) {
  if (!pixels.data || pixels.width <= 0 || pixels.height <= 0 || pixels.stride < pixels.width * 4) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  // Four bytes a pixel are enough for either colour type; RGB rows use only the first three
  // quarters.
  std::vector<unsigned char> row(static_cast<std::size_t>(pixels.width) * 4);
  if (!runPngEncode(pixels, bytes, row.data())) return std::nullopt;
  return bytes;
}

std::optional<std::vector<std::uint8_t>> encodePng(cairo_surface_t* picture) { return encodePng(PixelRows::of(picture)); }

std::optional<std::string> writePng(const PixelRows& pixels, const std::filesystem::path& file) {
  // Encoding ends before the file is touched, so a picture that cannot be encoded leaves an
  // existing file as it was.
  auto bytes = encodePng(pixels);
  if (!bytes) return "cannot write " + file.string();
  return OutputFile::replace(file, *bytes);
}

std::optional<std::string> writePng(cairo_surface_t* picture, const std::filesystem::path& file) {
  return writePng(PixelRows::of(picture), file);
}

}  // namespace sim
