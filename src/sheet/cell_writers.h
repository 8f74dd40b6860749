// The cell writers of the run: a text or number value becomes one cell at
// the sheet cursor, or no cell when the settings suppress it. The cursor is
// not moved; the caller takes the column whether a cell was written or not.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "definition/conversion_definition.h"
#include "sheet/cell_decision.h"
#include "sheet/cell_sink.h"

// Where cells go and what decides them, handed through row assembly.
struct CellOutput {
  CellSink& sink;
  const SheetCursor& cursor;
  const ConversionDefinition& definition;  // its ZERO, SPACE and DECIMAL settings
};

// Writes text (zero-terminated; its trailing blanks are removed in place) as
// a label aligned by the format letter: C centred, R right, else left.
// Returns 0, or -1 after the write-failure message.
[[nodiscard]] int label_cell(char* text, char alignment, CellOutput& out);

// Writes text as label_cell does, and utf8, the same characters in UTF-8,
// as its exact Unicode form (CellSink::write_unicode_label); utf8 loses the
// trailing blanks text loses. Returns 0, or -1 after the write-failure message.
[[nodiscard]] int unicode_label_cell(char* text, std::string& utf8, char alignment, CellOutput& out);

// Writes the number that text holds (zero-terminated; its commas are removed
// in place) with the format of the letter and decimals (0..15 or
// kNoDecimals). Returns 0, or -1 after the message of a number text over
// 100 bytes or of a failed write.
[[nodiscard]] int number_cell(char* text, uint8_t decimals, char format, CellOutput& out);

// Writes the cell that number_cell writes for the "%f" text of value (the
// value of an N, Z or P field), mostly without that text: buffer
// (kFieldBufferSize bytes) receives it only for the values read_fixed_number
// does not cover. Returns 0, or -1 after number_cell's messages.
[[nodiscard]] int number_value_cell(double value, char* buffer, uint8_t decimals, char format, CellOutput& out);

// Writes a cell decided already (decide_label_cell, decide_number); None
// writes nothing. Returns 0, or -1 after the write-failure message.
int write_decided_cell(CellOutput& out, const Cell& cell);

// One cell at the cursor, straight to the sink; 0 or -1, nothing printed.
[[nodiscard]] int write_blank(CellOutput& out, uint8_t format);
[[nodiscard]] int write_integer(CellOutput& out, int16_t value, uint8_t format);
[[nodiscard]] int write_number(CellOutput& out, double value, uint8_t format);
[[nodiscard]] int write_label(CellOutput& out, std::string_view text, char prefix);
