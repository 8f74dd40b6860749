// Random correct setups for the hint properties: a ruler of fields and
// records that fit it, in the shapes real extracts take (mixed records
// after a record-type byte, one narrow number field, numbers only, text
// only, records in key order), few or many of them. A correct setup must
// never give a hint; the same records under a wrong ruler should.
#pragma once

#include <random>
#include <string>
#include <vector>

namespace fixture {

struct SetupField {
  char letter;
  int length;
  int decimals = -1;  // -1: none
};

struct CorrectSetup {
  std::string shape;  // the generator's name for the kind of setup
  std::vector<SetupField> fields;
  std::vector<std::string> records;  // each as long as the ruler

  // The field-definition line: a type letter (and decimals digit) where a field starts.
  std::string ruler() const;
  long length() const;
  // The records back to back, as a fixed-length file holds them.
  std::string bytes() const;
  // True when a field of one of these letters is in the ruler.
  bool has_letter(const char* letters) const;
};

// A whole number from low to high, both included.
int pick(std::mt19937& random, int low, int high);
// A word or two of capitals and digits, cut to length.
std::string words(std::mt19937& random, size_t length);
// A kanji word of two or three characters.
const char* kanji_word(std::mt19937& random);

// One setup of a random shape, drawn from random.
CorrectSetup make_correct_setup(std::mt19937& random);

}  // namespace fixture
