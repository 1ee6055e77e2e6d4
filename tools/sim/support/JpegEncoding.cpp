#include "tools/sim/support/JpegEncoding.h"

// jpeglib.h needs the declarations of stdio.h (FILE, size_t) before it.
#include <cstdio>

#include <jpeglib.h>

#include <csetjmp>
#include <cstdlib>

namespace sim {

namespace {

constexpr int kQuality = 90;

struct ErrorJump {
  jpeg_error_mgr manager;
  std::jmp_buf back;
};

[[noreturn]] void jumpBack(j_common_ptr info) {
  auto* error = reinterpret_cast<ErrorJump*>(info->err);
  std::longjmp(error->back, 1);
}

void ignoreMessage(j_common_ptr, int) {}

// Holds no object with a destructor: libjpeg's errors jump back into it. On success `memory` holds
// `size` bytes that the caller frees.
bool runJpegEncode(const PixelRows& pixels, unsigned char*& memory, unsigned long& size) {
  jpeg_compress_struct info{};
  ErrorJump error{};
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = jumpBack;
  error.manager.emit_message = ignoreMessage;
  if (setjmp(error.back) != 0) {
    jpeg_destroy_compress(&info);
    return false;
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, &memory, &size);
  info.image_width = static_cast<JDIMENSION>(pixels.width);
  info.image_height = static_cast<JDIMENSION>(pixels.height);
  // Cairo's ARGB32 in memory on a little-endian machine: blue, green, red, alpha.
  info.input_components = 4;
  info.in_color_space = JCS_EXT_BGRX;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, kQuality, TRUE);
  for (int component = 0; component < info.num_components; ++component) {
    info.comp_info[component].h_samp_factor = 1;
    info.comp_info[component].v_samp_factor = 1;
  }
  info.dct_method = JDCT_ISLOW;
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(pixels.data + static_cast<std::ptrdiff_t>(info.next_scanline) * pixels.stride);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return true;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> encodeJpeg(const PixelRows& pixels) {
  static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the pixels are read as blue, green, red, alpha");
  if (!pixels.data || pixels.width <= 0 || pixels.height <= 0 || pixels.stride < pixels.width * 4) return std::nullopt;
  unsigned char* memory = nullptr;
  unsigned long size = 0;
  const bool encoded = runJpegEncode(pixels, memory, size);
  std::optional<std::vector<std::uint8_t>> bytes;
  if (encoded && memory) bytes.emplace(memory, memory + size);
  std::free(memory);
  return bytes;
}

}  // namespace sim
