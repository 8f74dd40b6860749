// The record types of a copybook: the records a type field tells apart by
// its level-88 values, each converted with a layout of its own.
//
// A record has types when a field before or after its variant part has
// level-88 conditions and the variant part is either the REDEFINES
// alternatives of an item of the record (the first definition one of them)
// or, for several 01 records, the records themselves. A condition goes
// with the alternative or record whose name shares a word with its own
// (a word not common to all of them), or else with the one in its place
// in the order.
#pragma once

#include <string>
#include <vector>

#include "cpy2par/record_layout.h"

// One key of a record type: a value of one of its conditions at the type
// field's offset.
struct TypeKey {
  std::string condition;  // the 88 name
  std::string field;      // the type field's name
  std::string value;      // the value as the copybook writes it
  long offset = 0;
  std::string bytes;  // the key as the records hold it; empty when note says why there is none
  std::string note;
  bool converted = true;  // false: left out by the choice of types
};

struct RecordType {
  std::string name;               // the REDEFINES alternative or the 01 record
  std::vector<LaidField> fields;  // the whole record for this type, from offset 0
  std::vector<TypeKey> keys;
  bool converted = true;  // false: left out by the choice of types, its records skipped
  bool isMain = false;    // its fields are the main layout's
};

struct TypeChoices {
  bool asciiKeys = false;             // keys in ASCII, not EBCDIC
  std::vector<std::string> selected;  // the conditions whose types convert; empty: all
};

// The types of the chosen record (records[chosen]; the others are the
// copybook's other 01 records that could be laid out); none when it has
// none. False, with the fault, for a selected name that is no condition of
// a type, or the condition of more than one.
bool find_record_types(const std::vector<const RecordLayout*>& records, size_t chosen, const TypeChoices& choices,
                       std::vector<RecordType>& types, CopybookFault& fault);
