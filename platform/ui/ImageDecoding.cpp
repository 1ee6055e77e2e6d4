#include "ui/ImageDecoding.h"

#include "ui/Image.h"

#include <png.h>
#include <zlib.h>
// jpeglib.h needs size_t and FILE declared first.
#include <cstdio>
#include <jpeglib.h>

#include "ui/JpegErrors.h"

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstring>
#include <memory>

namespace ui {

namespace {

constexpr std::uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint8_t kJpegSignature[] = {0xFF, 0xD8, 0xFF};
// Progressive JPEGs may declare any number of scans; each one costs a pass over the image.
constexpr int kMaxJpegScans = 256;

std::uint32_t premultiplied(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
  auto scale = [a](std::uint32_t c) { return (c * a + 127) / 255; };
  return (a << 24) | (scale(r) << 16) | (scale(g) << 8) | scale(b);
}

// Warnings mean damaged data (a truncated file among them, which libjpeg would otherwise pad with grey):
// they end the decode like errors.
void jpegEmitMessage(j_common_ptr info, int level) {
  if (level < 0) jpegErrorExit(info);
}

void jpegProgress(j_common_ptr info) {
  if (!info->is_decompressor) return;
  auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
  if (decompress->input_scan_number > kMaxJpegScans) jpegErrorExit(info);
}

// Each pixel's four bytes hold cyan, magenta, yellow and black in memory order; they become opaque ARGB.
// Adobe's applications (and those that follow them) store the inks inverted, 255 for none, and mark the
// file with their APP14 segment.
void inksToRgb(std::vector<std::uint32_t>& pixels, bool inverted) {
  for (std::uint32_t& pixel : pixels) {
    std::uint8_t ink[4];
    std::memcpy(ink, &pixel, sizeof ink);
    if (!inverted) {
      for (std::uint8_t& value : ink) value = static_cast<std::uint8_t>(255 - value);
    }
    // Now 255 means no ink: each colour is what its ink and the black let through.
    auto through = [&ink](int i) { return (std::uint32_t{ink[i]} * ink[3] + 127) / 255; };
    pixel = 0xFF000000u | through(0) << 16 | through(1) << 8 | through(2);
  }
}

struct JpegDecodeJob {
  jpeg_decompress_struct info{};
  JpegErrorManager errors{};
  jpeg_progress_mgr progress{};
  DecodedPixels result;
};

// Holds no object with a destructor: the error handler may jump back into it.
bool runJpegDecode(JpegDecodeJob& job, const std::uint8_t* bytes, unsigned long size) {
  job.info.err = jpeg_std_error(&job.errors.base);
  job.errors.base.error_exit = jpegErrorExit;
  job.errors.base.emit_message = jpegEmitMessage;
  job.errors.base.output_message = jpegOutputMessage;
  if (setjmp(job.errors.jump) != 0) {
    jpeg_destroy_decompress(&job.info);
    return false;
  }
  jpeg_create_decompress(&job.info);
  job.progress.progress_monitor = jpegProgress;
  job.info.progress = &job.progress;
  jpeg_mem_src(&job.info, bytes, size);
  if (jpeg_read_header(&job.info, TRUE) != JPEG_HEADER_OK ||
      !Image::isAcceptableSize(job.info.image_width, job.info.image_height)) {
    jpeg_destroy_decompress(&job.info);
    return false;
  }
  // libjpeg gives CMYK as it is (YCCK turned into CMYK), four bytes a pixel, converted to RGB afterwards.
  const bool inks = job.info.jpeg_color_space == JCS_CMYK || job.info.jpeg_color_space == JCS_YCCK;
  if (inks) {
    job.info.out_color_space = JCS_CMYK;
  } else {
    job.info.out_color_space = std::endian::native == std::endian::little ? JCS_EXT_BGRA : JCS_EXT_ARGB;
  }
  jpeg_start_decompress(&job.info);
  if (job.info.output_components != 4 || job.info.output_width != job.info.image_width ||
      job.info.output_height != job.info.image_height) {
    jpeg_destroy_decompress(&job.info);
    return false;
  }
  job.result.width = static_cast<int>(job.info.output_width);
  job.result.height = static_cast<int>(job.info.output_height);
  job.result.pixels.resize(std::size_t{job.info.output_width} * job.info.output_height);
  while (job.info.output_scanline < job.info.output_height) {
    std::uint32_t* row = job.result.pixels.data() + std::size_t{job.info.output_scanline} * job.info.output_width;
    JSAMPROW rows[] = {reinterpret_cast<JSAMPROW>(row)};
    jpeg_read_scanlines(&job.info, rows, 1);
  }
  jpeg_finish_decompress(&job.info);
  if (inks) inksToRgb(job.result.pixels, job.info.saw_Adobe_marker != 0);
  jpeg_destroy_decompress(&job.info);
  return true;
}

bool startsWith(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> prefix) {
  return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

std::uint32_t bigEndian32(const std::uint8_t* bytes) {
  return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 | std::uint32_t{bytes[2]} << 8 | bytes[3];
}

std::uint32_t bigEndian16(const std::uint8_t* bytes) { return std::uint32_t{bytes[0]} << 8 | bytes[1]; }

// A chunk's CRC covers its type and data; chunk points at its length field.
bool hasPngChunkCrc(const std::uint8_t* chunk, std::uint32_t length) {
  uLong crc = crc32(0L, chunk + 4, static_cast<uInt>(length) + 4);
  return crc == bigEndian32(chunk + 8 + length);
}

// A chunk a decoder cannot do without (IHDR, PLTE, IDAT, IEND) has an upper-case first letter. The others
// (text, physical size, colour hints) are optional: libpng only warns when their CRC fails and drops them.
bool isCriticalPngChunk(const std::uint8_t* type) { return type[0] >= 'A' && type[0] <= 'Z'; }

bool isPngChunkType(const std::uint8_t* type) {
  return std::all_of(type, type + 4, [](std::uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

bool isPngBitDepthOfColourType(std::uint8_t depth, std::uint8_t colourType) {
  switch (colourType) {
    case 0:
      return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3:
      return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2:
    case 4:
    case 6:
      return depth == 8 || depth == 16;
    default:
      return false;
  }
}

std::optional<ImageHeader> inspectPng(std::span<const std::uint8_t> bytes) {
  constexpr std::size_t kChunkOverhead = 12;  // length, type and CRC
  std::size_t at = sizeof kPngSignature;
  if (bytes.size() < at + kChunkOverhead + 13) return std::nullopt;
  const std::uint8_t* header = bytes.data() + at;
  if (bigEndian32(header) != 13 || !std::equal(header + 4, header + 8, "IHDR")) return std::nullopt;
  std::uint32_t width = bigEndian32(header + 8);
  std::uint32_t height = bigEndian32(header + 12);
  std::uint8_t depth = header[16];
  std::uint8_t colourType = header[17];
  if (!Image::isAcceptableSize(width, height) || !isPngBitDepthOfColourType(depth, colourType)) return std::nullopt;
  if (header[18] != 0 || header[19] != 0 || header[20] > 1) return std::nullopt;
  if (!hasPngChunkCrc(header, 13)) return std::nullopt;
  at += kChunkOverhead + 13;

  bool palette = false;
  bool data = false;
  while (bytes.size() - at >= kChunkOverhead) {
    const std::uint8_t* chunk = bytes.data() + at;
    std::uint32_t length = bigEndian32(chunk);
    if (length > 0x7FFFFFFFu || !isPngChunkType(chunk + 4)) return std::nullopt;
    if (bytes.size() - at - kChunkOverhead < length) return std::nullopt;
    if (isCriticalPngChunk(chunk + 4) && !hasPngChunkCrc(chunk, length)) return std::nullopt;
    if (std::equal(chunk + 4, chunk + 8, "IEND")) {
      if (!data || (colourType == 3 && !palette)) return std::nullopt;
      return ImageHeader{ImageFormat::Png, static_cast<int>(width), static_cast<int>(height)};
    }
    if (std::equal(chunk + 4, chunk + 8, "PLTE")) palette = true;
    if (std::equal(chunk + 4, chunk + 8, "IDAT")) data = true;
    at += kChunkOverhead + length;
  }
  return std::nullopt;
}

bool isJpegFrameHeader(std::uint8_t marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

std::optional<ImageHeader> inspectJpeg(std::span<const std::uint8_t> bytes) {
  constexpr std::uint8_t kStartOfScan = 0xDA;
  constexpr std::uint8_t kEndOfImage = 0xD9;
  std::optional<ImageHeader> frame;
  std::size_t at = 2;
  while (at < bytes.size()) {
    if (bytes[at] != 0xFF) return std::nullopt;
    while (at < bytes.size() && bytes[at] == 0xFF) ++at;  // fill bytes
    if (at == bytes.size()) return std::nullopt;
    std::uint8_t marker = bytes[at++];
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
    if (marker == 0x00 || marker == 0xD8 || marker == kEndOfImage) return std::nullopt;
    if (bytes.size() - at < 2) return std::nullopt;
    std::uint32_t length = bigEndian16(bytes.data() + at);
    if (length < 2 || bytes.size() - at < length) return std::nullopt;
    const std::uint8_t* segment = bytes.data() + at;
    if (isJpegFrameHeader(marker)) {
      // Precision, height, width, component count.
      if (frame || length < 8) return std::nullopt;
      std::uint32_t height = bigEndian16(segment + 3);
      std::uint32_t width = bigEndian16(segment + 5);
      std::uint8_t components = segment[7];
      // Grey, colour, or the four inks of print (CMYK or YCCK).
      if (!Image::isAcceptableSize(width, height) || (components != 1 && components != 3 && components != 4)) {
        return std::nullopt;
      }
      frame = ImageHeader{ImageFormat::Jpeg, static_cast<int>(width), static_cast<int>(height)};
    }
    at += length;
    if (marker != kStartOfScan) continue;
    if (!frame) return std::nullopt;
    // Entropy-coded data never holds 0xFF followed by the end marker.
    const std::uint8_t* end = bytes.data() + bytes.size();
    for (const std::uint8_t* p = bytes.data() + at; p < end;) {
      const auto* ff = static_cast<const std::uint8_t*>(std::memchr(p, 0xFF, static_cast<std::size_t>(end - p)));
      if (ff == nullptr || ff + 1 == end) return std::nullopt;
      if (ff[1] == kEndOfImage) return frame;
      p = ff + 1;
    }
    return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

bool Image::isAcceptableSize(std::int64_t width, std::int64_t height) {
  return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide && width * height <= kMaxPixels;
}

ImageFormat imageFormatOf(std::span<const std::uint8_t> bytes) {
  if (startsWith(bytes, kPngSignature)) return ImageFormat::Png;
  if (startsWith(bytes, kJpegSignature)) return ImageFormat::Jpeg;
  return ImageFormat::Unknown;
}

std::optional<ImageHeader> inspectImage(std::span<const std::uint8_t> bytes) {
  switch (imageFormatOf(bytes)) {
    case ImageFormat::Png:
      return inspectPng(bytes);
    case ImageFormat::Jpeg:
      return inspectJpeg(bytes);
    case ImageFormat::Unknown:
      return std::nullopt;
  }
  return std::nullopt;
}

std::optional<DecodedPixels> decodeImage(std::span<const std::uint8_t> bytes) {
  switch (imageFormatOf(bytes)) {
    case ImageFormat::Png:
      return decodePng(bytes);
    case ImageFormat::Jpeg:
      return decodeJpeg(bytes);
    case ImageFormat::Unknown:
      return std::nullopt;
  }
  return std::nullopt;
}

std::optional<DecodedPixels> decodePng(std::span<const std::uint8_t> bytes) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) return std::nullopt;
  if (!Image::isAcceptableSize(image.width, image.height)) {
    png_image_free(&image);
    return std::nullopt;
  }
  image.format = std::endian::native == std::endian::little ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
  DecodedPixels result;
  result.width = static_cast<int>(image.width);
  result.height = static_cast<int>(image.height);
  result.pixels.resize(std::size_t{image.width} * image.height);
  if (png_image_finish_read(&image, nullptr, result.pixels.data(), 0, nullptr) == 0) {
    png_image_free(&image);
    return std::nullopt;
  }
  for (std::uint32_t& pixel : result.pixels) {
    pixel = premultiplied((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF, pixel >> 24);
  }
  png_image_free(&image);
  return result;
}

std::optional<DecodedPixels> decodeJpeg(std::span<const std::uint8_t> bytes) {
  auto job = std::make_unique<JpegDecodeJob>();
  if (!runJpegDecode(*job, bytes.data(), static_cast<unsigned long>(bytes.size()))) return std::nullopt;
  return std::move(job->result);
}

}  // namespace ui
