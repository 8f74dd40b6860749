// EBCDIC single-byte text to JIS8 (JIS X 0201: ASCII-like letters and digits,
// half-width katakana at 0xA1-0xDF), the single-byte half of Shift-JIS.
#pragma once

#include <array>
#include <cstdint>

// The JIS8 byte for every EBCDIC byte, indexed by the EBCDIC byte. Control
// codes without a JIS8 counterpart give 0x00, unassigned codes a blank.
extern const std::array<uint8_t, 256> EbcdicTable;

// Replaces the length bytes of buffer by their JIS8 bytes, a blank for the
// codes whose byte is 0x00 (low-values among them), so that the text goes on
// to the field's end, and writes a NUL at buffer[length] (buffer holds
// length + 1 bytes). Returns length; a negative length counts as 0.
int ebcdic_to_jis(char* buffer, int length);

// ebcdic_to_jis, and the number of bytes that had no character.
int ebcdic_to_jis(char* buffer, int length, int& noCharacter);

// True for the EBCDIC codes that the table gives a control character of
// JIS8, 01 to 1F (05 a TAB, 25 an LF, 0D a CR, 11, 12, 03, ...), which the
// text keeps as it is.
bool is_control_code(unsigned char ebcdic);

// Writes the JIS8 bytes of the length EBCDIC bytes at from to to, and a NUL
// at to[length] (to holds length + 1 bytes; from and to may be the same).
// Returns how many of the bytes have no character in the table and became
// blanks (has_no_character).
int ebcdic_to_jis_copy(const unsigned char* from, char* to, int length);

// ebcdic_to_jis_copy, and the number of bytes that became control
// characters (is_control_code) in controlCodes.
int ebcdic_to_jis_copy(const unsigned char* from, char* to, int length, int& controlCodes);

// True for the EBCDIC codes that the table has no character for and gives a
// blank: the unassigned codes, shift-out and shift-in; not the blank 40, nor
// the control codes that give 0x00 (low-values among them).
bool has_no_character(unsigned char ebcdic);
