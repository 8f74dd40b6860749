// One record of a copybook laid out byte by byte: the fields of the ruler in
// record order, each with its offset, length and the converter's field
// letter, and the alternatives that REDEFINES entries give.
#pragma once

#include <string>
#include <vector>

#include "cpy2par/data_entries.h"

struct LaidField {
  std::string name;    // as COBOL writes it, with subscripts: ITEM-CODE(2), X(1,2)
  long offset = 0;
  long length = 0;
  char letter = 'S';   // E J Z P B U, or S
  int decimals = 0;    // for Z, P, B and U
  std::string reason;  // why the field could not be converted; empty when it could
  int line = 0;        // of its entry in the copybook
  bool isDate = false;  // a number named as a date, shown with the date letter D
};

// The fields of a REDEFINES entry, over the bytes of the item it redefines.
struct Alternative {
  std::string name;
  std::string redefined;
  long offset = 0;
  long length = 0;
  int line = 0;
  std::vector<LaidField> fields;
};

struct RecordLayout {
  std::string name;
  long length = 0;
  std::vector<LaidField> fields;  // tile the record from offset 0
  std::vector<Alternative> alternatives;
};

// Lays out a record: OCCURS expanded, REDEFINES kept as the first
// definition with each alternative apart, SYNC slack as S fields, and what
// the converter cannot describe as S fields with a reason. False, with the
// fault, for an item without a picture, a usage its picture cannot have,
// a binary item of more than 18 digits, or a REDEFINES of no earlier item.
bool lay_out_record(const DataItem& record, RecordLayout& layout, CopybookFault& fault);
