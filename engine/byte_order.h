// Big-endian fields of the data files and 05.CMP: stored and loaded only at the edge,
// where bytes cross into a file.
#pragma once

#include <cstdint>
#include <vector>

namespace quor {

// Reverses the four bytes of a 32-bit value.
inline constexpr std::uint32_t SwapBytes32(std::uint32_t v) {
  return (v >> 24) | ((v >> 8) & 0x0000FF00u) | ((v << 8) & 0x00FF0000u) | (v << 24);
}

// Exchanges the two bytes of a 16-bit value.
inline constexpr std::uint16_t SwapBytes16(std::uint16_t v) {
  return static_cast<std::uint16_t>((v >> 8) | (v << 8));
}

inline void StoreBE32(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v >> 24);
  p[1] = static_cast<std::uint8_t>(v >> 16);
  p[2] = static_cast<std::uint8_t>(v >> 8);
  p[3] = static_cast<std::uint8_t>(v);
}

inline void StoreBE16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v >> 8);
  p[1] = static_cast<std::uint8_t>(v);
}

inline std::uint32_t LoadBE32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

inline std::uint16_t LoadBE16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}

inline void AppendBE32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  std::uint8_t b[4];
  StoreBE32(b, v);
  out.insert(out.end(), b, b + 4);
}

inline void AppendBE16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  std::uint8_t b[2];
  StoreBE16(b, v);
  out.insert(out.end(), b, b + 2);
}

}  // namespace quor
