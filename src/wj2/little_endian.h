// Little-endian integers of the worksheet file, written and read in the
// file's byte order whatever the host's: byte by byte, or in one store where
// the host's order is the file's (every cell record writes some).
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

inline void Put16(unsigned char* out, uint16_t value) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(out, &value, sizeof value);
  } else {
    out[0] = static_cast<unsigned char>(value & 0xFF);
    out[1] = static_cast<unsigned char>(value >> 8);
  }
}

inline void Put64(unsigned char* out, uint64_t value) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(out, &value, sizeof value);
  } else {
    for (int i = 0; i < 8; ++i) out[i] = static_cast<unsigned char>((value >> (8 * i)) & 0xFF);
  }
}

// An IEEE 754 double in its little-endian byte order.
inline void PutDouble(unsigned char* out, double value) { Put64(out, std::bit_cast<uint64_t>(value)); }

inline uint16_t Get16(const unsigned char* in) { return static_cast<uint16_t>(in[0] | in[1] << 8); }

inline uint64_t Get64(const unsigned char* in) {
  uint64_t value = 0;
  for (int i = 7; i >= 0; --i) value = value << 8 | in[i];
  return value;
}

inline double GetDouble(const unsigned char* in) { return std::bit_cast<double>(Get64(in)); }
