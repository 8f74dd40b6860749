// What a value becomes in the sheet: which kind of cell, with which format
// byte, value or text. Decided here from the text, the field's format letter
// and decimals and the ZERO/SPACE/DECIMAL settings, without any output, so
// that every sheet format writes the same cells.
#pragma once

#include <cstdint>
#include <string_view>

#include "convert/field_value.h"
#include "convert/number_text.h"
#include "definition/conversion_definition.h"
#include "definition/date_fields.h"
#include "sheet/cell_text.h"

enum class CellKind : uint8_t {
  None,     // nothing is written; the column is taken all the same
  Blank,    // an empty cell that carries a number format
  Integer,  // a whole number from -32767 to 32767
  Number,   // any other number
  Label,    // text
};

struct Cell {
  CellKind kind = CellKind::None;
  uint8_t format = 0xFF;   // the worksheet's cell format byte
  char prefix = '\'';      // Label: ' left, ^ centred, " right
  // Label of a W field: the same characters exactly in UTF-8 (unicode), for
  // a format that holds Unicode (CellSink::write_unicode_label).
  bool hasUnicode = false;
  bool hasDigits = false;
  int32_t digitsExponent = 0;
  double value = 0.0;      // Integer and Number
  // Label: the bytes, inside the caller's text. Number with hasDigits: its
  // own digits, value = digits x 10^digitsExponent, for a format that shows
  // numbers as text (CellSink::write_exact_number); a number of more than 15
  // significant digits has them.
  std::string_view text;
  std::string_view unicode;
};

// The settings that suppress empty and zero cells, all on by default.
struct CellSettings {
  bool zeroOutput = true;     // off: a zero value is no number
  bool spaceOutput = true;    // off: a blank text is no value
  bool decimalOutput = true;  // off: a suppressed number leaves no cell, not a formatted blank
};

CellSettings cell_settings(const ConversionDefinition& definition);

inline constexpr size_t kMaxNumberText = 100;  // bytes of a number text, commas removed

// The format byte of a number cell for a format letter and the decimals
// (0..15, or kNoDecimals). Letters that only align text (L, C, R) and any
// letter without a number format give what no letter gives: fixed with the
// decimals when there are any, else the default format.
uint8_t number_format_byte(char formatLetter, uint8_t decimals);

// The label prefix for an alignment letter: C centred, R right, else left.
char label_prefix(char alignment);

// The cell of a text value. Trims the text's trailing blanks in place; a text
// longer than a label holds is cut to its first 240 bytes, whole characters.
Cell decide_label_cell(char* text, char alignment, const CellSettings& settings);

// The cell of a number text. Removes the commas in place (and the trailing
// blanks when spaceOutput is off). False, with cell untouched, when the text
// is then longer than kMaxNumberText bytes.
bool decide_number_cell(char* text, uint8_t decimals, char formatLetter, const CellSettings& settings, Cell& cell);

// The cell of the number that a number text was read as; blankText tells
// that the text was blank with SPACE=None (the cell is then suppressed).
Cell decide_number(NumberText number, bool blankText, uint8_t decimals, char formatLetter,
                   const CellSettings& settings);

// The alignment of the label that shows a number field's bytes that are no
// number: the field's format letter when it is L or C, else right, where
// the column's numbers stand.
char unreadable_alignment(char formatLetter);

// What a field's cells take from its format letter, decimals and date form
// (date_form; kFormByValue for none), worked out once for the field, not
// once for every cell: the format byte of its numbers and the prefixes of
// its labels.
struct CellStyle {
  char formatLetter = 'V';
  uint8_t numberFormat = 0xFF;  // number_format_byte(formatLetter, decimals)
  char textPrefix = '\'';       // label_prefix(formatLetter)
  char unreadablePrefix = '"';  // label_prefix(unreadable_alignment(formatLetter))
  int dateForm = kFormByValue;
};

CellStyle cell_style(char formatLetter, uint8_t decimals, int dateForm = kFormByValue);

// The cell of a field's value, the one decision every field's cell takes: a
// Text (its length bytes, then its NUL) a label aligned by the format letter (unreadable_alignment for the
// hexadecimal text of number bytes; a W field's label keeps its Unicode
// text, less the trailing blanks the label loses), a Number or NumberText a number cell
// with the format of the letter and decimals; with the date letter D the
// date cell of its digits read in dateForm (date_form of the field;
// decide_date_cell), and the flaw NotADate where they are no day. Changes
// the value's text in place. False, cell untouched, when a NumberText is
// longer than kMaxNumberText bytes once its commas are removed.
bool decide_value_cell(FieldValue& value, const CellStyle& style, const CellSettings& settings, Cell& cell);
// The same, the style made for the one value.
bool decide_value_cell(FieldValue& value, char formatLetter, uint8_t decimals, const CellSettings& settings, Cell& cell,
                       int dateForm = kFormByValue);
