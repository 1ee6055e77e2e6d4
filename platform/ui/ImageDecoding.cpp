#include "ui/ImageDecoding.h"

#include "ui/Image.h"

#include <png.h>
// jpeglib.h needs size_t and FILE declared first.
#include <cstdio>
#include <jpeglib.h>

#include <algorithm>
#include <bit>
#include <csetjmp>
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

// libjpeg reports errors by calling error_exit, which must not return: it jumps back to the decode or
// encode frame. Those frames hold no object with a destructor, so nothing is skipped by the jump.
struct JpegErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
};

[[noreturn]] void jpegErrorExit(j_common_ptr info) {
  auto* manager = reinterpret_cast<JpegErrorManager*>(info->err);
  std::longjmp(manager->jump, 1);
}

// Warnings mean damaged data (a truncated file among them, which libjpeg would otherwise pad with grey):
// they end the decode like errors.
void jpegEmitMessage(j_common_ptr info, int level) {
  if (level < 0) jpegErrorExit(info);
}

void jpegOutputMessage(j_common_ptr) {}

void jpegProgress(j_common_ptr info) {
  if (!info->is_decompressor) return;
  auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
  if (decompress->input_scan_number > kMaxJpegScans) jpegErrorExit(info);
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
  job.info.out_color_space = std::endian::native == std::endian::little ? JCS_EXT_BGRA : JCS_EXT_ARGB;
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
  jpeg_destroy_decompress(&job.info);
  return true;
}

bool startsWith(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> prefix) {
  return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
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
