// The records of a sample whose shape differs from the majority's: a header
// or trailer, or a detail kind of a layout of its own. They are told apart
// by the bytes at the record's start (a record type) or, with no such key,
// by being the file's first or last record.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "guess/record_sample.h"

struct RecordKind {
  enum class Place : uint8_t { Key, FirstRecord, LastRecord };
  Place place = Place::Key;
  std::string key;              // Place::Key: the bytes at offset 0 its records begin with
  std::vector<size_t> members;  // the sample's records of the kind, by index
};

struct RecordKinds {
  std::vector<size_t> main;        // the majority's records, by index
  size_t keyLength = 0;            // the length of the record type the keys were found with; 0: none
  std::vector<RecordKind> others;  // in the order of their first record
};

// Splits the sample's records into the main kind and the others.
RecordKinds find_record_kinds(const RecordSample& sample);

// Whether the records are alike among themselves: a kind regular enough
// to have a layout of its own.
bool regular_kind(const RecordSample& sample, const std::vector<size_t>& members);
