// The parameter file that converts the records of a laid-out copybook
// record, in CP932:
//
//   line 1    the ruler: one column per record byte, exactly as long as the
//             record, a field letter (and decimals digit) where each field
//             starts; neighbouring S fields are one S field
//   line 2    the format line: L under text, F under numbers with decimals
//   RECFM     when the records are framed
//   LINE2     for each key of a record type, with its layout (the record
//             with that type's fields), or without one for a type left out,
//             and DIR then; each after a comment naming its 88 condition
//   TITLE     a heading row: one K field per cell, each as wide as its name,
//             under it C, and the names side by side; another for each
//             record type converted with a layout of its own
//   ;         the copybook and the record, one line per field (name, offset,
//             length, letter, and why it was not converted), the REDEFINES
//             alternatives with a ruler for each, the tables OCCURS
//             DEPENDING ON, the other records
#pragma once

#include <string>
#include <vector>

#include "cpy2par/record_layout.h"
#include "cpy2par/record_types.h"

// What the file is made from.
struct ParameterSource {
  std::string copybookName;               // as the user typed it
  const RecordLayout* layout = nullptr;
  std::vector<std::string> otherRecords;  // names of the copybook's other records
  std::string recordFormat;               // RECFM value (V, VB, L) to write; empty or F: none
  std::vector<RecordType> types;          // the record's types, each with its LINE2 rules
};

// Writes the parameter file's text. False, with the reason in error, when
// the record cannot be described: no bytes, longer than a line holds, more
// cells than a row takes or more fields than a layout has.
bool write_parameter_text(const ParameterSource& source, std::string& text, std::string& error);

// The ruler line of fields that tile bytes from offset 0.
std::string ruler_line(const std::vector<LaidField>& fields);
