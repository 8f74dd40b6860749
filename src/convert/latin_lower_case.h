// EBCDIC text written in a Latin code page (or IBM-939 and IBM-1399, which
// have lower case) read with the default table, whose 81-A9 are half-width
// katakana: "Delta" reads "Dｵﾂﾎｱ". Such words are a capital letter and
// lower-case positions up to a blank; katakana text holds bytes that Latin
// text has no letter for (the voiced marks, the long vowel, small kana).
#pragma once

#include <cstddef>

// What the E fields of sampled records show of lower case, field by field.
class LowerCaseWords {
 public:
  // Counts the words of one E field of the recordNumber-th record (from 1)
  // whose first byte is at column (from 1).
  void add_field(const unsigned char* bytes, size_t length, long recordNumber, int column);

  // True when words of lower case stand in many records and katakana of
  // its own almost never.
  bool looks_latin() const;
  long records() const { return records_; }           // records with such a word
  long first_record() const { return firstRecord_; }  // the first of them
  int first_column() const { return firstColumn_; }   // the column of its field

 private:
  long words_ = 0;
  long records_ = 0;
  long lastRecord_ = 0;
  long firstRecord_ = 0;
  int firstColumn_ = 0;
  long lowerBytes_ = 0;     // bytes at lower-case positions
  long katakanaBytes_ = 0;  // bytes only katakana text holds
};
