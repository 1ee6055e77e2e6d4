#pragma once

#include <cstdio>
#include <jpeglib.h>

#include <csetjmp>

namespace ui {

// libjpeg reports errors by calling error_exit, which must not return: it jumps back to the decode or
// encode frame that set `jump`. Those frames hold no object with a destructor, so nothing is skipped.
struct JpegErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
};

[[noreturn]] inline void jpegErrorExit(j_common_ptr info) {
  auto* manager = reinterpret_cast<JpegErrorManager*>(info->err);
  std::longjmp(manager->jump, 1);
}

// libjpeg's messages are not printed: the caller reports a failed decode or encode.
inline void jpegOutputMessage(j_common_ptr) {}

}  // namespace ui
