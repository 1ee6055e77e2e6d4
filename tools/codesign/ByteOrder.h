#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace codesign {

// Mach-O headers and load commands are little-endian (the phone's and the host's order); the blobs of a
// code signature are big-endian. Callers check the bounds.

inline std::uint32_t readLittle32(std::span<const std::uint8_t> bytes, std::size_t offset) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value |= std::uint32_t{bytes[offset + i]} << (8 * i);
  return value;
}

inline std::uint64_t readLittle64(std::span<const std::uint8_t> bytes, std::size_t offset) {
  return std::uint64_t{readLittle32(bytes, offset)} | std::uint64_t{readLittle32(bytes, offset + 4)} << 32;
}

inline void writeLittle32(std::span<std::uint8_t> bytes, std::size_t offset, std::uint32_t value) {
  for (std::size_t i = 0; i < 4; ++i) bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

inline void writeLittle64(std::span<std::uint8_t> bytes, std::size_t offset, std::uint64_t value) {
  writeLittle32(bytes, offset, static_cast<std::uint32_t>(value));
  writeLittle32(bytes, offset + 4, static_cast<std::uint32_t>(value >> 32));
}

inline void appendBig32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

inline void appendBig64(std::vector<std::uint8_t>& out, std::uint64_t value) {
  appendBig32(out, static_cast<std::uint32_t>(value >> 32));
  appendBig32(out, static_cast<std::uint32_t>(value));
}

}  // namespace codesign
