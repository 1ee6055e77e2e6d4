/*
 * Turns an Image's premultiplied pixels into PNG or JPEG bytes in memory. For PNG the colours are
 * first divided by their alpha, since the format stores them straight; for JPEG the rows go to
 * libjpeg as they are and the alpha byte is skipped. A libjpeg error jumps back into
 * runJpegEncode, so the state that must outlive the jump sits in a job owned by encodeJpeg.
 */
#include "ui/ImageEncoding.h"

#include <png.h>
// jpeglib.h needs size_t and FILE declared first.
#include <cstdio>
#include <jpeglib.h>

#include "ui/JpegErrors.h"

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstdlib>
#include <memory>

namespace ui {

namespace {

// Rounds to nearest: colour 64 at alpha 128 gives (64 * 255 + 64) / 128 = 128. The cap at 255
// keeps a colour larger than its alpha from spilling into the next channel.
std::uint32_t unpremultiplied(std::uint32_t pixel) {
  std::uint32_t alpha = pixel >> 24;
  if (alpha == 0) return 0;
  auto scale = [alpha](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + alpha / 2) / alpha); };
  return (alpha << 24) | (scale((pixel >> 16) & 0xFF) << 16) | (scale((pixel >> 8) & 0xFF) << 8) | scale(pixel & 0xFF);
}

struct JpegEncodeJob {
  jpeg_compress_struct info{};
  JpegErrorManager errors{};
  unsigned char* output = nullptr;
  unsigned long outputSize = 0;
};

// Holds no object with a destructor: the error handler may jump back into it.
bool runJpegEncode(JpegEncodeJob& job, const Image& image, int quality) {
  job.info.err = jpeg_std_error(&job.errors.base);
  job.errors.base.error_exit = jpegErrorExit;
  job.errors.base.output_message = jpegOutputMessage;
  // Must come before the first call that can fail. The job starts zeroed, so destroying it works
  // even if creation itself failed.
  if (setjmp(job.errors.jump) != 0) {
    jpeg_destroy_compress(&job.info);
    return false;
  }
  jpeg_create_compress(&job.info);
  jpeg_mem_dest(&job.info, &job.output, &job.outputSize);
  job.info.image_width = static_cast<JDIMENSION>(image.width());
  job.info.image_height = static_cast<JDIMENSION>(image.height());
  job.info.input_components = 4;
  job.info.in_color_space = std::endian::native == std::endian::little ? JCS_EXT_BGRX : JCS_EXT_XRGB;
  // Picks the JPEG colour space from in_color_space, so that is set first; it also resets the
  // quality, which therefore follows.
  jpeg_set_defaults(&job.info);
  jpeg_set_quality(&job.info, std::clamp(quality, 1, 100), TRUE);
  jpeg_start_compress(&job.info, TRUE);
  while (job.info.next_scanline < job.info.image_height) {
    const std::uint32_t* row = image.pixels().data() + std::size_t{job.info.next_scanline} * job.info.image_width;
    // libjpeg reads the rows only; its row type is not const.
    JSAMPROW rows[] = {const_cast<JSAMPROW>(reinterpret_cast<const JSAMPLE*>(row))};
    jpeg_write_scanlines(&job.info, rows, 1);
  }
  jpeg_finish_compress(&job.info);
  jpeg_destroy_compress(&job.info);
  return true;
}

}  // namespace

std::vector<std::uint8_t> encodePng(const Image& image) {
  std::vector<std::uint32_t> straight(image.pixels().size());
  std::transform(image.pixels().begin(), image.pixels().end(), straight.begin(), unpremultiplied);
  png_image description{};
  description.version = PNG_IMAGE_VERSION;
  description.width = static_cast<png_uint_32>(image.width());
  description.height = static_cast<png_uint_32>(image.height());
  description.format = std::endian::native == std::endian::little ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
  png_alloc_size_t size = 0;
  // With no buffer, this call only measures the size to allocate.
  if (png_image_write_to_memory(&description, nullptr, &size, 0, straight.data(), 0, nullptr) == 0) return {};
  std::vector<std::uint8_t> encoded(size);
  if (png_image_write_to_memory(&description, encoded.data(), &size, 0, straight.data(), 0, nullptr) == 0) return {};
  encoded.resize(size);
  return encoded;
}

std::vector<std::uint8_t> encodeJpeg(const Image& image, int quality) {
  auto job = std::make_unique<JpegEncodeJob>();
  bool encoded = runJpegEncode(*job, image, quality);
  std::vector<std::uint8_t> bytes;
  // outputSize is the stream's length only once jpeg_finish_compress has run.
  if (encoded && job->output != nullptr) bytes.assign(job->output, job->output + job->outputSize);
  std::free(job->output);
  return bytes;
}

}  // namespace ui
