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
  char letter = 'S';   // E J K W Z N R M T Y P B U H I, or S
  int decimals = 0;    // for the number fields but H and I
  std::string reason;  // why the field could not be converted; empty when it could
  int line = 0;        // of its entry in the copybook
  int source = 0;      // the source file of that line, as in CopybookFault
  bool isDate = false;  // a number named as a date, shown with the date letter D
  bool isSigned = false;                               // a number whose picture has a sign
  const std::vector<Condition>* conditions = nullptr;  // its level-88 entries, when it is no table's
  int pointRight = 0;                                  // P positions after the digits: the value times 10^pointRight
  bool pastDigits = false;  // decimals past the digits the field holds, from P positions before them
  bool edited = false;      // a numeric-edited picture read as the number it prints (R, or N from ASCII)
  std::string textNote{};   // a numeric-edited picture kept as text: what it prints that no number text has
};

// The fields of a REDEFINES entry, over the bytes of the item it redefines.
struct Alternative {
  std::string name;
  std::string redefined;
  long offset = 0;
  long length = 0;
  int line = 0;
  std::vector<LaidField> fields;
  std::string base;       // the first definition of these bytes (redefined, or what that redefines)
  long baseLength = 0;    // its length
  bool ofRecord = false;  // an item of the record itself, not of a group in it
};

// A table whose number of times is a field of the record (OCCURS
// DEPENDING ON), laid out at its largest number.
struct VaryingTable {
  std::string name;
  std::string count;  // the item DEPENDING ON names
  int least = 0;
  int most = 0;
  long end = 0;  // the offset after its last occurrence
  int line = 0;
  int source = 0;
};

struct RecordLayout {
  std::string name;
  long length = 0;
  std::vector<LaidField> fields;  // tile the record from offset 0
  std::vector<Alternative> alternatives;
  std::vector<VaryingTable> varyingTables;
};

// What the records are like, beyond what the copybook says.
struct LayoutChoices {
  bool varyingLength = false;  // the records come framed (RECFM V, VB or L), each as long as it is
  bool ieeeFloat = false;      // COMP-1 and COMP-2 are IEEE binary floats (FLOAT(NATIVE)), not IBM hexadecimal
  bool ascii = false;          // the records come from an ASCII system: text is Shift-JIS, digits ASCII
};

// Lays out a record: OCCURS expanded (DEPENDING ON to its largest number),
// REDEFINES kept as the first definition with each alternative apart, SYNC
// slack as S fields, and what the converter cannot describe as S fields
// with a reason. False, with the fault, for an item without a picture, a
// usage its picture cannot have, a binary item of more than 18 digits, a
// REDEFINES of no earlier item, or, for records of varying length, an OCCURS
// DEPENDING ON that does not end the record.
bool lay_out_record(const DataItem& record, const LayoutChoices& choices, RecordLayout& layout, CopybookFault& fault);
