// The cell writers of the run: a field's value, or a cell decided already,
// becomes one cell at the sheet cursor, or no cell when the settings
// suppress it. The cursor is not moved; the caller takes the column whether
// a cell was written or not.
#pragma once

#include <cstdint>

#include "convert/field_value.h"
#include "definition/conversion_definition.h"
#include "sheet/cell_decision.h"
#include "sheet/cell_sink.h"

// Where cells go and what decides them, handed through row assembly.
struct CellOutput {
  CellSink& sink;
  const SheetCursor& cursor;
  const ConversionDefinition& definition;  // its ZERO, SPACE and DECIMAL settings
};

// Writes the cell of value (decide_value_cell under the definition's
// settings; its text is changed in place) with the format letter and
// decimals. Returns 0, or -1 after the message of a number text over 100
// bytes or of a failed write.
[[nodiscard]] int write_value_cell(FieldValue& value, char formatLetter, uint8_t decimals, CellOutput& out);

// The message of a cell that could not be written. Returns -1.
int say_cannot_write_cell();

// The message of a number text at the cell at (longer than kMaxNumberText
// bytes), which shows the text. Returns -1.
int say_number_text_too_long(const SheetCursor& at, const char* text);
