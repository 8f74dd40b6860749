// Files of random record layouts for measuring the layout guess: E, J, K,
// N, Z, P and B fields of the widths and contents host files have (names
// padded with blanks, amounts of varying size, signed and unsigned
// numbers, halfword to doubleword binaries), 50 to 500 records of one
// layout. The same seed always gives the same file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

struct GeneratedField {
  size_t offset = 0;
  size_t length = 0;
  char letter = 'E';
};

struct GeneratedFile {
  std::vector<GeneratedField> fields;
  size_t recordLength = 0;
  std::vector<std::string> records;
  std::string bytes() const;  // the records back to back: the fixed-length file
};

// One file of a random layout, drawn from rng.
GeneratedFile generate_file(std::mt19937_64& rng);

// How well the guess did on one file, or on many added up.
struct GuessTally {
  int files = 0, lengthsFound = 0;  // record lengths guessed from the file's bytes alone
  int starts = 0, startsFound = 0;  // field starts after the first
  int fields = 0, typesFound = 0;   // fields whose start and letter were both found
  void add(const GuessTally& other);
};

// Guesses the file's record length from its bytes, and its layout from its
// first 300 records (as many as the record dump looks at), and compares both
// with what the file was made with.
GuessTally measure_guess(const GeneratedFile& file);
