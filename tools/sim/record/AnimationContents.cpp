/*
 * Counts the frames of an encoded animation and adds up their delays by parsing the bytes again
 * with the format's own library. The leading signature picks the parser, and bytes that the parser
 * rejects give nothing.
 */
#include "tools/sim/record/AnimationContents.h"

#include <gif_lib.h>
#include <webp/demux.h>

#include <algorithm>
#include <cstring>

namespace sim {

namespace {

std::optional<AnimationContents> readWebp(const std::vector<std::uint8_t>& bytes) {
  // WebPData only points at the bytes, so they must outlive the demuxer.
  WebPData data{bytes.data(), bytes.size()};
  WebPDemuxer* demuxer = WebPDemux(&data);
  if (!demuxer) return std::nullopt;
  AnimationContents contents;
  WebPIterator frame;
  // Frame numbers start at 1. The iterator is released only when a first frame was found, and
  // before the demuxer it belongs to.
  if (WebPDemuxGetFrame(demuxer, 1, &frame)) {
    do {
      ++contents.frames;
      contents.seconds += frame.duration / 1000.0;
    } while (WebPDemuxNextFrame(&frame));
    WebPDemuxReleaseIterator(&frame);
  }
  WebPDemuxDelete(demuxer);
  return contents;
}

struct GifSource {
  const std::vector<std::uint8_t>& bytes;
  std::size_t offset = 0;
};

// giflib's read callback: it copies at most what is left, so a truncated file gives a short count
// instead of a read past the end.
int readGifBytes(GifFileType* gif, GifByteType* into, int length) {
  auto* source = static_cast<GifSource*>(gif->UserData);
  std::size_t count = std::min(static_cast<std::size_t>(std::max(length, 0)), source->bytes.size() - source->offset);
  std::memcpy(into, source->bytes.data() + source->offset, count);
  source->offset += count;
  return static_cast<int>(count);
}

std::optional<AnimationContents> readGif(const std::vector<std::uint8_t>& bytes) {
  GifSource source{bytes};
  int error = 0;
  GifFileType* gif = DGifOpen(&source, readGifBytes, &error);
  if (!gif) return std::nullopt;
  std::optional<AnimationContents> contents;
  // On a failed parse `contents` stays empty, but the file is still closed below.
  if (DGifSlurp(gif) == GIF_OK) {
    contents.emplace();
    contents->frames = gif->ImageCount;
    for (int i = 0; i < gif->ImageCount; ++i) {
      GraphicsControlBlock control;
      // A frame without a control block still counts as a frame but adds no time. Delays are in
      // hundredths of a second, so 25 adds 0.25.
      if (DGifSavedExtensionToGCB(gif, i, &control) == GIF_OK) contents->seconds += control.DelayTime / 100.0;
    }
  }
  DGifCloseFile(gif, &error);
  return contents;
}

}  // namespace

std::optional<AnimationContents> AnimationContents::read(const std::vector<std::uint8_t>& bytes) {
  // Bytes 4 to 7 hold the RIFF size, which is why the second tag is compared at offset 8.
  if (bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 && std::memcmp(bytes.data() + 8, "WEBP", 4) == 0) {
    return readWebp(bytes);
  }
  if (bytes.size() >= 6 && std::memcmp(bytes.data(), "GIF", 3) == 0) return readGif(bytes);
  return std::nullopt;
}

}  // namespace sim
