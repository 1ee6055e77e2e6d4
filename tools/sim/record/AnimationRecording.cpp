/*
 * Turns a stream of drawn pictures into one animation, holding back one frame at a time because
 * its length is known only when a different one arrives. addFrame() scales each picture onto a
 * shared canvas and compares the result with the pending frame. It then either lengthens that
 * frame or stores it through FrameTicks and the writer. finish() stores the last pending frame and
 * takes the file's bytes, after which the recording accepts nothing more.
 */
#include "tools/sim/record/AnimationRecording.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "tools/sim/record/GifWriter.h"
#include "tools/sim/record/WebpWriter.h"

namespace sim {

namespace {

std::string lowercase(std::string text) {
  // tolower() is undefined for negative values, which a plain char can hold, hence the cast to
  // unsigned char first.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

std::unique_ptr<AnimationRecording> AnimationRecording::create(const std::filesystem::path& file,
                                                               const Options& options, std::string& error) {
  // The negated form also refuses NaN, which would pass a test for being out of range.
  if (!(options.scale > 0 && options.scale <= 1)) {
    error = "the recording scale must be more than 0 and at most 1";
    return nullptr;
  }
  std::string extension = lowercase(file.extension().string());
  std::unique_ptr<AnimationWriter> writer;
  if (extension == ".webp") {
    writer = std::make_unique<WebpWriter>(options.lossless);
  } else if (extension == ".gif") {
    if (options.lossless) {
      error = "a GIF recording cannot be lossless (its colours are reduced to 256 a frame): " + file.string();
      return nullptr;
    }
    writer = std::make_unique<GifWriter>();
  } else {
    error = "a recording is a .webp or .gif file: " + file.string();
    return nullptr;
  }
  // The constructor is private, so make_unique cannot reach it.
  return std::unique_ptr<AnimationRecording>(new AnimationRecording(std::move(writer), options));
}

// `ticks_` asks the writer for its timing, so `writer_` must stay declared before it: members are
// initialised in declaration order.
AnimationRecording::AnimationRecording(std::unique_ptr<AnimationWriter> writer, Options options)
    : writer_(std::move(writer)), options_(options), ticks_(writer_->timing()) {}

AnimationRecording::~AnimationRecording() {
  if (canvas_) cairo_surface_destroy(canvas_);
}

// Runs for the first picture, whose size fixes the canvas for the whole recording. The writer is
// started only once the size is known to fit the format and the canvas exists.
std::optional<std::string> AnimationRecording::makeCanvas(cairo_surface_t* picture) {
  firstWidth_ = cairo_image_surface_get_width(picture);
  firstHeight_ = cairo_image_surface_get_height(picture);
  // At least one pixel a side, so a tiny picture at a small scale still gives a canvas that can be
  // drawn on.
  double width = std::max(1.0, std::round(firstWidth_ * options_.scale));
  double height = std::max(1.0, std::round(firstHeight_ * options_.scale));
  if (width > writer_->largestSide() || height > writer_->largestSide()) {
    return "the recording would be " + std::to_string(static_cast<long long>(width)) + "x" +
           std::to_string(static_cast<long long>(height)) + " pixels; a " + writer_->formatName() +
           " file holds at most " + std::to_string(writer_->largestSide()) + " on a side";
  }
  canvas_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(width), static_cast<int>(height));
  if (cairo_surface_status(canvas_) != CAIRO_STATUS_SUCCESS) {
    return "out of memory for a recording of " + std::to_string(static_cast<long long>(width)) + "x" +
           std::to_string(static_cast<long long>(height)) + " pixels";
  }
  return writer_->begin(static_cast<int>(width), static_cast<int>(height));
}

void AnimationRecording::fit(cairo_surface_t* picture, RgbaPicture& into) {
  int width = cairo_image_surface_get_width(canvas_);
  int height = cairo_image_surface_get_height(canvas_);
  double pictureWidth = cairo_image_surface_get_width(picture);
  double pictureHeight = cairo_image_surface_get_height(picture);
  double scaleX = width / pictureWidth;
  double scaleY = height / pictureHeight;
  // A picture of the first one's shape fills the canvas (stretched by less than the rounding of the
  // canvas size); another is made to fit inside it.
  bool sameShape = std::fabs(scaleX - scaleY) <= 0.01 * std::max(scaleX, scaleY);
  // A 101x201 picture at scale 0.5 makes a 51x101 canvas, with scales 0.505 and 0.502: close
  // enough to fill it. Turned to 201x101, the scales are 0.254 and 1, so both become 0.254 and the
  // picture is about 26 pixels high between black bars.
  if (!sameShape) scaleX = scaleY = std::min(scaleX, scaleY);

  cairo_t* cr = cairo_create(canvas_);
  // The canvas is reused, so black wipes the previous frame and also lies under any transparent
  // part of this one.
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_paint(cr);
  // The shift comes before the scaling so that it counts in canvas pixels.
  cairo_translate(cr, (width - pictureWidth * scaleX) / 2, (height - pictureHeight * scaleY) / 2);
  cairo_scale(cr, scaleX, scaleY);
  cairo_set_source_surface(cr, picture, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_paint(cr);
  cairo_destroy(cr);
  // cairo must finish its pending drawing before the pixels are read directly.
  cairo_surface_flush(canvas_);

  into.width = width;
  into.height = height;
  into.pixels.resize(static_cast<std::size_t>(width) * height * 4);
  const unsigned char* data = cairo_image_surface_get_data(canvas_);
  int stride = cairo_image_surface_get_stride(canvas_);
  std::uint8_t* out = into.pixels.data();
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < width; ++x) {
      // An RGB24 pixel is a 32-bit word in the machine's byte order, so shifts find the colours on
      // any machine. Its top byte is unused, so alpha is written as 255.
      std::uint32_t pixel = row[x];
      *out++ = static_cast<std::uint8_t>(pixel >> 16);
      *out++ = static_cast<std::uint8_t>(pixel >> 8);
      *out++ = static_cast<std::uint8_t>(pixel);
      *out++ = 255;
    }
  }
}

std::optional<std::string> AnimationRecording::addFrame(const Frame& frame) {
  if (finished_) return "the recording was already finished";
  if (!frame.picture || cairo_surface_status(frame.picture) != CAIRO_STATUS_SUCCESS ||
      cairo_surface_get_type(frame.picture) != CAIRO_SURFACE_TYPE_IMAGE) {
    return "a frame to record has no picture";
  }
  // Counts repeated frames and ones that fail later too, so it can exceed framesStored().
  ++framesAdded_;
  // A NaN, infinite or negative length counts as zero, so `pendingEnd_` never runs backwards or
  // stops being a number.
  double shownFor = std::isfinite(frame.shownFor) ? std::max(frame.shownFor, 0.0) : 0.0;
  if (!canvas_) {
    if (auto error = makeCanvas(frame.picture)) return error;
  }
  fit(frame.picture, next_);
  // The comparison is made after scaling, so pictures that differ only in detail lost on the
  // canvas count as the same frame.
  if (hasPending_ && next_ == pending_) {
    pendingEnd_ += shownFor;
    return std::nullopt;
  }
  if (hasPending_) {
    // Must come before `pendingEnd_` grows: at this point it is still the end of the old frame,
    // which is also the start of the new one.
    if (auto error = storePending(false)) return error;
  }
  // Swapping instead of copying leaves the old pixel buffer in `next_` for the next fit() to
  // reuse.
  std::swap(pending_, next_);
  hasPending_ = true;
  pendingEnd_ += shownFor;
  return std::nullopt;
}

std::optional<std::string> AnimationRecording::storePending(bool last) {
  auto delays = ticks_.end(pendingEnd_, last);
  // Too short to be seen: the next frame takes its place.
  if (!delays) return std::nullopt;
  // A frame longer than the format's longest delay is written several times with the same pixels,
  // but counts once in `framesStored_`.
  for (int delay : *delays) {
    if (auto error = writer_->addFrame(pending_, delay)) return error;
  }
  ++framesStored_;
  return std::nullopt;
}

std::optional<std::string> AnimationRecording::finish(std::vector<std::uint8_t>& bytes) {
  if (finished_) return "the recording was already finished";
  // Set before anything can fail, so a failed finish cannot be tried again on a half-ended writer.
  finished_ = true;
  if (!hasPending_) return "nothing was drawn to record";
  if (auto error = storePending(true)) return error;
  return writer_->finish(bytes);
}

}  // namespace sim
