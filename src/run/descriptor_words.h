// The descriptor words of framed input, as the host writes them or as
// another system does: a 2-byte length, high byte first (or low byte first)
// and 2 bytes of zero; a block descriptor may be the extended form, the
// high bit set and the other 31 bits the length. The reader and the hints
// read them alike.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr size_t kDescriptorSize = 4;

// The 2-byte length at the word's start.
inline size_t descriptor_length(const unsigned char* word, bool littleEndian) {
  return littleEndian ? size_t{word[0]} | size_t{word[1]} << 8 : size_t{word[0]} << 8 | word[1];
}

// The 2 bytes after the length are zero, as a descriptor's are.
inline bool reserved_is_zero(const unsigned char* word) { return word[2] == 0 && word[3] == 0; }

// The extended form of a block descriptor: the high bit of the word set.
inline bool is_extended_block(const unsigned char* word, bool littleEndian) {
  return (word[littleEndian ? 3 : 0] & 0x80) != 0;
}

// The 31-bit length of an extended block descriptor.
inline int64_t extended_block_length(const unsigned char* word, bool littleEndian) {
  if (littleEndian) return int64_t{word[3] & 0x7F} << 24 | int64_t{word[2]} << 16 | int64_t{word[1]} << 8 | word[0];
  return int64_t{word[0] & 0x7F} << 24 | int64_t{word[1]} << 16 | int64_t{word[2]} << 8 | word[3];
}
