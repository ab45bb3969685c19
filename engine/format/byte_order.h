// Big-endian fields of the data files and 05.CMP: stored and loaded only at the edge,
// where bytes cross into a file.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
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

// Big-endian fields go through the swaps on little-endian machines and straight through on
// big-endian ones.
inline constexpr std::uint32_t ToBigEndian32(std::uint32_t v) {
  return std::endian::native == std::endian::little ? SwapBytes32(v) : v;
}
inline constexpr std::uint16_t ToBigEndian16(std::uint16_t v) {
  return std::endian::native == std::endian::little ? SwapBytes16(v) : v;
}

inline void StoreBE32(std::uint8_t* p, std::uint32_t v) {
  const std::uint32_t be = ToBigEndian32(v);
  std::memcpy(p, &be, sizeof be);
}

inline void StoreBE16(std::uint8_t* p, std::uint16_t v) {
  const std::uint16_t be = ToBigEndian16(v);
  std::memcpy(p, &be, sizeof be);
}

inline std::uint32_t LoadBE32(const std::uint8_t* p) {
  std::uint32_t be;
  std::memcpy(&be, p, sizeof be);
  return ToBigEndian32(be);  // the swap is its own inverse
}

inline std::uint16_t LoadBE16(const std::uint8_t* p) {
  std::uint16_t be;
  std::memcpy(&be, p, sizeof be);
  return ToBigEndian16(be);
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
