// The geta mark 〓, the customary stand-in for a character that could not be
// converted, in Shift-JIS.
#pragma once

#include <cstdint>

// The mark's two bytes.
inline constexpr uint8_t kGetaMark[2] = {0x81, 0xAC};
// The same as one code, lead byte << 8 | trail byte.
inline constexpr uint16_t kGetaCode = kGetaMark[0] << 8 | kGetaMark[1];
