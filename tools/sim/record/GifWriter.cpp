/*
 * Writes a looping GIF in which each frame after the first holds only the rectangle that changed,
 * with unchanged pixels inside it left transparent. The previous picture is kept to find those
 * changes, and each frame is drawn over what is already there. Calls go begin(), addFrame() for
 * each picture, then finish(). giflib's output collects in `bytes_` through the write callback
 * until finish() hands it over.
 */
#include "tools/sim/record/GifWriter.h"

#include <algorithm>
#include <cstring>

namespace sim {

namespace {

bool samePixel(const RgbaPicture& a, const RgbaPicture& b, std::size_t index) {
  return std::memcmp(&a.pixels[index * 4], &b.pixels[index * 4], 4) == 0;
}

}  // namespace

GifWriter::~GifWriter() {
  // Only an animation that was never finished still has a file open here.
  if (gif_) EGifCloseFile(gif_, nullptr);
}

// giflib calls this as a plain function, so the writer is found through the user data given to
// EGifOpen(). Returning the full length reports success.
int GifWriter::write(GifFileType* gif, const GifByteType* data, int length) {
  auto* self = static_cast<GifWriter*>(gif->UserData);
  self->bytes_.insert(self->bytes_.end(), data, data + length);
  return length;
}

std::string GifWriter::gifError(const char* what) const {
  const char* detail = gif_ ? GifErrorString(gif_->Error) : nullptr;
  std::string message = std::string("giflib cannot ") + what;
  if (detail) message += std::string(": ") + detail;
  return message;
}

std::optional<std::string> GifWriter::begin(int width, int height) {
  int error = 0;
  gif_ = EGifOpen(this, &GifWriter::write, &error);
  if (!gif_) return std::string("giflib cannot start a file: ") + GifErrorString(error);
  // Has to precede the screen description, since that call writes the version into the header.
  // Looping, delays and transparency belong to GIF89.
  EGifSetGifVersion(gif_, true);
  // No colour map for the whole file: every frame brings its own.
  if (EGifPutScreenDesc(gif_, width, height, 8, 0, nullptr) == GIF_ERROR) return gifError("describe the screen");
  // Loop forever (the NETSCAPE2.0 application block, loop count 0).
  static const GifByteType kApplication[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
  // The first byte is the sub-block's number; the other two are the loop count, low byte first.
  static const GifByteType kLoop[] = {1, 0, 0};
  if (EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
      EGifPutExtensionBlock(gif_, sizeof kApplication, kApplication) == GIF_ERROR ||
      EGifPutExtensionBlock(gif_, sizeof kLoop, kLoop) == GIF_ERROR || EGifPutExtensionTrailer(gif_) == GIF_ERROR) {
    return gifError("mark the animation as looping");
  }
  // The size is set but the pixels stay empty: addFrame() can check sizes at once, while the empty
  // pixels mark that no frame has been stored yet.
  previous_ = RgbaPicture{width, height, {}};
  return std::nullopt;
}

// The smallest rectangle around all differing pixels. Changes at (3, 5) and (7, 9) give x 3, y 5,
// width 5 and height 5. The first frame gets the whole canvas, and an identical picture gets a
// width of 0.
GifWriter::Box GifWriter::changedBox(const RgbaPicture& picture) const {
  if (previous_.pixels.empty()) return {0, 0, picture.width, picture.height};
  int left = picture.width;
  int right = -1;
  int top = picture.height;
  int bottom = -1;
  for (int y = 0; y < picture.height; ++y) {
    std::size_t row = static_cast<std::size_t>(y) * picture.width;
    for (int x = 0; x < picture.width; ++x) {
      if (samePixel(picture, previous_, row + x)) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      // Rows are visited from top to bottom, so the latest one is the lowest and needs no max().
      bottom = y;
    }
  }
  if (right < 0) return {};
  return {left, top, right - left + 1, bottom - top + 1};
}

// Cuts the box out of the picture, leaving pixels that match the previous frame at zero alpha.
// Long runs of equal transparent pixels also compress well.
RgbaPicture GifWriter::changedPixels(const RgbaPicture& picture, const Box& box) const {
  RgbaPicture part{box.width, box.height, {}};
  part.pixels.resize(static_cast<std::size_t>(box.width) * box.height * 4);
  for (int y = 0; y < box.height; ++y) {
    for (int x = 0; x < box.width; ++x) {
      std::size_t from = static_cast<std::size_t>(box.y + y) * picture.width + box.x + x;
      std::uint8_t* to = &part.pixels[(static_cast<std::size_t>(y) * box.width + x) * 4];
      if (!previous_.pixels.empty() && samePixel(picture, previous_, from)) continue;  // stays 0, 0, 0, 0
      std::memcpy(to, &picture.pixels[from * 4], 4);
    }
  }
  return part;
}

std::optional<std::string> GifWriter::addFrame(const RgbaPicture& picture, int ticks) {
  if (!gif_) return "the GIF animation was not started";
  if (picture.width != previous_.width || picture.height != previous_.height) {
    return "a frame is not the size of the GIF canvas";
  }
  Box box = changedBox(picture);
  IndexedPicture image;
  if (box.width == 0) {
    // Nothing changed: one transparent pixel carries the delay.
    box = {0, 0, 1, 1};
    // The only palette entry is also the transparent index, so the black given for it is never
    // seen.
    image = IndexedPicture{1, 1, {0}, {{0, 0, 0}}, 0};
  } else if (auto error = PaletteQuantizer::quantize(changedPixels(picture, box), image)) {
    return error;
  }
  if (auto error = putImage(box, image, ticks)) return error;
  // Updated only once the frame is stored, so the next comparison is with what the file really
  // shows.
  previous_ = picture;
  return std::nullopt;
}

// Writes one frame in the order the format needs: the control block with delay and transparency,
// the image description with its colours, then the rows.
std::optional<std::string> GifWriter::putImage(const Box& box, const IndexedPicture& image, int ticks) {
  GraphicsControlBlock control{};
  // The frame stays on screen when the next one comes. Without this, transparent pixels would have
  // nothing of the earlier picture to show.
  control.DisposalMode = DISPOSE_DO_NOT;
  control.UserInputFlag = false;
  control.DelayTime = ticks;
  control.TransparentColor = image.transparentIndex ? *image.transparentIndex : NO_TRANSPARENT_COLOR;
  GifByteType extension[4];
  EGifGCBToExtension(&control, extension);
  if (EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, sizeof extension, extension) == GIF_ERROR) {
    return gifError("store a frame's delay");
  }

  // giflib takes colour maps of 2, 4 ... 256 entries.
  int size = 1 << GifBitSize(static_cast<int>(image.palette.size()));
  std::vector<GifColorType> colours(static_cast<std::size_t>(size), GifColorType{0, 0, 0});
  for (std::size_t i = 0; i < image.palette.size(); ++i) {
    colours[i] = {image.palette[i].r, image.palette[i].g, image.palette[i].b};
  }
  ColorMapObject* map = GifMakeMapObject(size, colours.data());
  if (!map) return "out of memory for a GIF colour map";
  bool described = EGifPutImageDesc(gif_, box.x, box.y, box.width, box.height, false, map) != GIF_ERROR;
  // giflib has made its own copy of the map, so this one is freed before the result is checked, on
  // both outcomes.
  GifFreeMapObject(map);
  if (!described) return gifError("describe a frame");
  std::vector<GifPixelType> row(static_cast<std::size_t>(box.width));
  for (int y = 0; y < box.height; ++y) {
    // EGifPutLine() takes a writable row, so each one is copied out of the const image.
    std::memcpy(row.data(), &image.indexes[static_cast<std::size_t>(y) * box.width], row.size());
    if (EGifPutLine(gif_, row.data(), box.width) == GIF_ERROR) return gifError("store a frame's pixels");
  }
  return std::nullopt;
}

std::optional<std::string> GifWriter::finish(std::vector<std::uint8_t>& bytes) {
  if (!gif_) return "the GIF animation was not started";
  int error = 0;
  // Closing writes the file's last byte through write(), so `bytes_` is complete only after this.
  int closed = EGifCloseFile(gif_, &error);
  // Cleared before the result is checked, so the destructor does not close the file a second time.
  gif_ = nullptr;
  if (closed == GIF_ERROR) return std::string("giflib cannot end the file: ") + GifErrorString(error);
  bytes = std::move(bytes_);
  return std::nullopt;
}

}  // namespace sim
