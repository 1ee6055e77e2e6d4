#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// An animated WebP or GIF file read back through its format's own decoder (libwebp's demuxer and
// animation decoder, giflib), each frame composed onto the canvas as a viewer shows it (GIF frames are
// laid over the ones before: the recordings never ask for another disposal).
struct Animation {
  int width = 0;
  int height = 0;
  // Each frame's delay in the format's ticks (milliseconds for WebP, hundredths of a second for GIF).
  std::vector<int> delays;
  // Each frame as the whole canvas shows it, R G B A.
  std::vector<std::vector<std::uint8_t>> frames;

  long long totalTicks() const;
};

// Nothing, with the reason in `error`, when the file cannot be read.
std::optional<Animation> readWebp(const std::filesystem::path& file, std::string& error);
std::optional<Animation> readGif(const std::filesystem::path& file, std::string& error);
// By the file's extension.
std::optional<Animation> readAnimation(const std::filesystem::path& file, std::string& error);
