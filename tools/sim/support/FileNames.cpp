#include "tools/sim/support/FileNames.h"

#include <cstdint>
#include <cstdio>

namespace sim {

namespace fs = std::filesystem;

namespace {

// FNV-1a, 32 bits: the same name gives the same digits on every run and machine.
std::uint32_t hashOf(std::string_view text) {
  std::uint32_t hash = 2166136261u;
  for (char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  return hash;
}

// The longest start of `text` of at most `most` bytes that ends at a whole UTF-8 character.
std::string_view wholeCharacters(std::string_view text, std::size_t most) {
  if (text.size() <= most) return text;
  std::size_t end = most;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

}  // namespace

std::string fittingName(std::string_view stem, std::string_view extension, std::size_t most) {
  if (stem.size() + extension.size() <= most) return std::string(stem) + std::string(extension);
  constexpr std::size_t kMark = 9;  // "~" and 8 hex digits
  const std::size_t room = most > extension.size() + kMark ? most - extension.size() - kMark : 0;
  char mark[16];
  std::snprintf(mark, sizeof mark, "~%08x", static_cast<unsigned>(hashOf(stem)));
  return std::string(wholeCharacters(stem, room)) + mark + std::string(extension);
}

fs::path fittingPath(const fs::path& relative) {
  fs::path fitted;
  for (auto part = relative.begin(); part != relative.end(); ++part) {
    const bool last = std::next(part) == relative.end();
    const std::string name = part->string();
    if (!last) {
      fitted /= fittingName(name);
      continue;
    }
    const std::string extension = part->extension().string();
    fitted /= fittingName(std::string_view(name).substr(0, name.size() - extension.size()), extension);
  }
  return fitted;
}

std::string scratchPattern(const fs::path& folder, const fs::path& target) {
  const std::string name = target.filename().string();
  return (folder / ("." + std::string(wholeCharacters(name, kMostNameBytes)) + ".XXXXXX")).string();
}

}  // namespace sim
