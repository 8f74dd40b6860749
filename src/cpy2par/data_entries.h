// The data description entries of a copybook as a tree: records (level 01
// and 77) holding groups and elementary items, with the clauses that decide
// the bytes each takes.
#pragma once

#include <string>
#include <vector>

#include "cpy2par/copybook_tokens.h"
#include "cpy2par/picture.h"

// DISPLAY-1 is double-byte (DBCS) text; NATIONAL is UTF-16 for PIC N.
// Float4 and Float8 are COMP-1 and COMP-2, whose form the compiler chooses;
// FloatShort and FloatLong are IEEE binary floats whatever it is.
enum class Usage { Unset, Display, Dbcs, National, Packed, Binary, Float4, Float8, FloatShort, FloatLong };

enum class SignPlace { Unset, Trailing, Leading };

// One value of a level-88 condition: a literal, a number or a figurative
// constant (SPACE, ZERO, ...), or a range of them with THRU; ALL repeats
// the literal over the item.
struct ConditionValue {
  Token first;
  bool range = false;
  Token last;
  bool all = false;
};

// A level-88 condition name of an item and the values that make it true.
struct Condition {
  std::string name;
  int line = 0;
  int source = 0;
  std::vector<ConditionValue> values;
};

struct DataItem {
  int level = 0;
  int line = 0;
  int source = 0;    // the source file of its entry, as in CopybookFault
  std::string name;  // empty for an unnamed item; FILLER as written
  bool hasPicture = false;
  Picture picture;
  Usage usage = Usage::Unset;
  SignPlace sign = SignPlace::Unset;
  bool signSeparate = false;
  bool synchronized = false;
  int occurs = 0;                     // 0: no OCCURS clause; the largest number of times
  int occursLeast = 0;                // OCCURS m TO n: m
  std::string dependingOn;            // OCCURS DEPENDING ON: the name of the count
  std::vector<Condition> conditions;  // its level-88 entries
  std::string redefines;  // the name of the item this one redefines
  std::vector<DataItem> children;

  bool is_filler() const;
};

// Reads the entries of the tokens. Levels 01-49 and 77 become items (an 01
// or 77 starts a record; entries before the first of them form one record
// named recordName); an 88 entry becomes a condition of the item before it,
// 66 entries are passed over; VALUE, JUSTIFIED, BLANK WHEN ZERO, GLOBAL and
// EXTERNAL are ignored. False, with the fault and its line, for a level out
// of order, a bad PICTURE or OCCURS, an unknown usage or clause.
bool read_data_entries(const std::vector<Token>& tokens, const std::string& recordName, std::vector<DataItem>& records,
                       CopybookFault& fault);
