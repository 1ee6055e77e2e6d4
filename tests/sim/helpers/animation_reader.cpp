/*
 * Decodes a whole animated WebP or GIF into memory, so that a test can compare its size, delays
 * and pixels. The extension picks the reader. The WebP path gets finished canvases from libwebp
 * and turns end times into delays; the GIF path gets raw images from giflib and paints them itself
 * onto one canvas kept from frame to frame. Both give up with a message in `error` and no partial
 * animation.
 */
#include "sim/helpers/animation_reader.h"

#include <gif_lib.h>
#include <webp/demux.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <numeric>

// The 0LL start makes the sum run in long long rather than in the int of the delays.
long long Animation::totalTicks() const { return std::accumulate(delays.begin(), delays.end(), 0LL); }

std::optional<Animation> readWebp(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  // A file that cannot be opened gives no bytes, and the decoder then refuses them below. `data`
  // only points into this vector, which has to outlive the decoder.
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  WebPData data{bytes.data(), bytes.size()};
  WebPAnimDecoderOptions options;
  WebPAnimDecoderOptionsInit(&options);
  options.color_mode = MODE_RGBA;
  WebPAnimDecoder* decoder = WebPAnimDecoderNew(&data, &options);
  if (!decoder) {
    error = "not an animated WebP: " + file.string();
    return std::nullopt;
  }
  WebPAnimInfo info;
  WebPAnimDecoderGetInfo(decoder, &info);
  Animation animation;
  animation.width = static_cast<int>(info.canvas_width);
  animation.height = static_cast<int>(info.canvas_height);
  int previous = 0;
  while (WebPAnimDecoderHasMoreFrames(decoder)) {
    std::uint8_t* pixels = nullptr;
    int timestamp = 0;
    if (!WebPAnimDecoderGetNext(decoder, &pixels, &timestamp)) {
      error = "a broken frame in " + file.string();
      WebPAnimDecoderDelete(decoder);
      return std::nullopt;
    }
    // The timestamp is the end of the frame.
    animation.delays.push_back(timestamp - previous);
    // End times 100 and 250 thus become delays of 100 and 150.
    previous = timestamp;
    // The pixels belong to the decoder and last only until its next call, so they are copied.
    animation.frames.emplace_back(pixels, pixels + static_cast<std::size_t>(animation.width) * animation.height * 4);
  }
  WebPAnimDecoderDelete(decoder);
  if (animation.frames.size() != info.frame_count) {
    error = "the frame count of " + file.string() + " does not match its frames";
    return std::nullopt;
  }
  return animation;
}

std::optional<Animation> readGif(const std::filesystem::path& file, std::string& error) {
  int code = 0;
  GifFileType* gif = DGifOpenFileName(file.c_str(), &code);
  if (!gif) {
    error = std::string("giflib cannot open ") + file.string() + ": " + GifErrorString(code);
    return std::nullopt;
  }
  if (DGifSlurp(gif) == GIF_ERROR) {
    error = std::string("giflib cannot read ") + file.string() + ": " + GifErrorString(gif->Error);
    DGifCloseFile(gif, &code);
    return std::nullopt;
  }
  Animation animation;
  animation.width = gif->SWidth;
  animation.height = gif->SHeight;
  std::vector<std::uint8_t> canvas(static_cast<std::size_t>(animation.width) * animation.height * 4, 0);
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    GraphicsControlBlock control{};
    // Zero is a valid palette index, so an image without a control block needs this marker to be
    // drawn in full; its delay stays 0.
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    DGifSavedExtensionToGCB(gif, i, &control);
    const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
    const GifImageDesc& desc = image.ImageDesc;
    for (int y = 0; y < desc.Height; ++y) {
      for (int x = 0; x < desc.Width; ++x) {
        int index = image.RasterBits[y * desc.Width + x];
        // A skipped pixel keeps what earlier images left there.
        if (index == control.TransparentColor || !map || index >= map->ColorCount) continue;
        // On a canvas 10 wide, the first pixel of an image at left 2, top 1 lands at byte (1 * 10
        // + 2) * 4 = 48.
        std::size_t to = (static_cast<std::size_t>(desc.Top + y) * animation.width + desc.Left + x) * 4;
        canvas[to] = map->Colors[index].Red;
        canvas[to + 1] = map->Colors[index].Green;
        canvas[to + 2] = map->Colors[index].Blue;
        canvas[to + 3] = 255;
      }
    }
    animation.delays.push_back(control.DelayTime);
    animation.frames.push_back(canvas);
  }
  DGifCloseFile(gif, &code);
  return animation;
}

std::optional<Animation> readAnimation(const std::filesystem::path& file, std::string& error) {
  if (file.extension() == ".gif") return readGif(file, error);
  return readWebp(file, error);
}
