#include "guess/record_kinds.h"

#include <algorithm>
#include <array>
#include <map>

namespace {

// The longest record type looked for, and the most kinds a file has.
constexpr size_t kMaxKeyLength = 4;
constexpr size_t kMaxKinds = 12;
// A byte is rare in a column when fewer of the main kind's records have
// one of its class there; a record is of another shape when this share of
// its columns hold rare bytes.
constexpr double kRareShare = 0.02;
constexpr double kOtherShape = 0.12;
// A kind is regular when its records differ from each other less than this.
constexpr double kIrregular = 0.3;

// A coarse class of a byte: the blanks and low-values apart, else its high nibble.
int shape_class(unsigned char byte) {
  if (byte == 0x40) return 16;
  if (byte == 0x20) return 17;
  return byte >> 4;
}

using ColumnProfile = std::array<size_t, 18>;

// How many of the records have each class of byte in each column.
struct ShapeProfile {
  std::vector<ColumnProfile> columns;
  size_t records = 0;

  ShapeProfile(const RecordSample& sample, const std::vector<size_t>& members) : columns(sample.width()) {
    for (size_t i : members) {
      const std::string& record = sample.records[i];
      for (size_t c = 0; c < record.size(); ++c)
        ++columns[c][static_cast<size_t>(shape_class(static_cast<unsigned char>(record[c])))];
    }
    records = members.size();
  }

  // The share of a record's columns whose bytes are rare among the other
  // records here; counted tells whether the record itself is one of them.
  double rare_share(const std::string& record, bool counted) const {
    size_t others = records - (counted ? 1 : 0);
    if (record.empty() || others == 0) return 0;
    size_t rare = 0;
    for (size_t c = 0; c < record.size(); ++c) {
      size_t seen =
          c < columns.size() ? columns[c][static_cast<size_t>(shape_class(static_cast<unsigned char>(record[c])))] : 0;
      if (counted) --seen;
      rare += static_cast<double>(seen) < std::max(1.0, kRareShare * static_cast<double>(others));
    }
    return static_cast<double>(rare) / static_cast<double>(record.size());
  }
};

std::vector<size_t> all_records(const RecordSample& sample) {
  std::vector<size_t> all(sample.records.size());
  for (size_t i = 0; i < all.size(); ++i) all[i] = i;
  return all;
}

// The records grouped by their first length bytes, in the order of their
// first record; empty when there are too many groups.
std::vector<std::vector<size_t>> group_by_key(const RecordSample& sample, size_t length) {
  std::map<std::string, size_t> index;
  std::vector<std::vector<size_t>> groups;
  for (size_t i = 0; i < sample.records.size(); ++i) {
    const std::string& record = sample.records[i];
    if (record.size() <= length) return {};
    auto [at, added] = index.emplace(record.substr(0, length), groups.size());
    if (added) groups.emplace_back();
    groups[at->second].push_back(i);
    if (groups.size() > kMaxKinds) return {};
  }
  return groups;
}

// Whether most of the group's records are of another shape than the main kind's.
bool other_shape(const RecordSample& sample, const std::vector<size_t>& group, const ShapeProfile& main, bool counted,
                 double share = kOtherShape) {
  double sum = 0;
  for (size_t i : group) sum += main.rare_share(sample.records[i], counted);
  return sum / static_cast<double>(group.size()) > share;
}

// The kinds told apart by the first `length` bytes of the records.
struct KeyedKinds {
  size_t length = 0;
  std::vector<std::vector<size_t>> groups;
  std::vector<bool> other;  // which groups are kinds of their own
  size_t otherGroups = 0;
  bool mainTyped = false;  // the main kind's records all begin with one key
};

size_t largest_of(const std::vector<std::vector<size_t>>& groups) {
  size_t largest = 0;
  for (size_t g = 0; g < groups.size(); ++g) {
    if (groups[g].size() > groups[largest].size()) largest = g;
  }
  return largest;
}

void mark_other(KeyedKinds& kinds, size_t g) {
  kinds.other[g] = true;
  ++kinds.otherGroups;
}

// The kinds by the first byte: the groups whose shape differs from the largest's.
KeyedKinds first_byte_kinds(const RecordSample& sample) {
  KeyedKinds kinds;
  kinds.length = 1;
  kinds.groups = group_by_key(sample, 1);
  kinds.other.assign(kinds.groups.size(), false);
  if (kinds.groups.size() < 2) return kinds;
  size_t largest = largest_of(kinds.groups);
  ShapeProfile main(sample, kinds.groups[largest]);
  for (size_t g = 0; g < kinds.groups.size(); ++g) {
    if (g != largest && other_shape(sample, kinds.groups[g], main, false)) mark_other(kinds, g);
  }
  return kinds;
}

// One byte more of key: a group of the main kind may split into kinds of
// their own shape (D1 and D2 after D); false when a split shows only data
// (groups alike) or splits a kind already told apart, so that the key
// stays as it was.
bool longer_key(const RecordSample& sample, KeyedKinds& kinds) {
  KeyedKinds longer;
  longer.length = kinds.length + 1;
  for (size_t g = 0; g < kinds.groups.size(); ++g) {
    std::vector<std::vector<size_t>> parts;
    std::map<char, size_t> index;
    for (size_t i : kinds.groups[g]) {
      const std::string& record = sample.records[i];
      if (record.size() <= kinds.length) return false;
      auto [at, added] = index.emplace(record[kinds.length], parts.size());
      if (added) parts.emplace_back();
      parts[at->second].push_back(i);
    }
    if (parts.size() > 1 && kinds.other[g]) return false;
    size_t largest = largest_of(parts);
    for (size_t p = 0; p < parts.size(); ++p) {
      bool apart = kinds.other[g];
      if (p != largest) {
        std::vector<size_t> rest;
        for (size_t q = 0; q < parts.size(); ++q) {
          if (q != p) rest.insert(rest.end(), parts[q].begin(), parts[q].end());
        }
        apart = other_shape(sample, parts[p], ShapeProfile(sample, rest), false);
        if (!apart) return false;
      }
      longer.groups.push_back(parts[p]);
      longer.other.push_back(apart);
      longer.otherGroups += apart;
    }
  }
  if (longer.groups.size() > kMaxKinds) return false;
  kinds = std::move(longer);
  return true;
}

// The kinds by a record type of 1 to 4 bytes at the record's start.
KeyedKinds keyed_kinds(const RecordSample& sample) {
  KeyedKinds kinds = first_byte_kinds(sample);
  if (kinds.groups.size() < 2) return kinds;
  while (kinds.length < kMaxKeyLength && longer_key(sample, kinds)) {}
  kinds.mainTyped = kinds.groups.size() - kinds.otherGroups == 1;
  return kinds;
}

// The file's first or last record, when it is of another shape than the main kind's.
void add_by_place(const RecordSample& sample, RecordKinds& kinds) {
  ShapeProfile main(sample, kinds.main);
  for (RecordKind::Place place : {RecordKind::Place::FirstRecord, RecordKind::Place::LastRecord}) {
    for (size_t m = 0; m < kinds.main.size(); ++m) {
      size_t i = kinds.main[m];
      bool there = place == RecordKind::Place::FirstRecord ? sample.is_first(i) : sample.is_last(i);
      if (!there || main.rare_share(sample.records[i], true) <= kOtherShape) continue;
      kinds.others.push_back({place, "", {i}});
      kinds.main.erase(kinds.main.begin() + static_cast<std::ptrdiff_t>(m));
      break;
    }
  }
}

}  // namespace

bool regular_kind(const RecordSample& sample, const std::vector<size_t>& members) {
  ShapeProfile own(sample, members);
  return !other_shape(sample, members, own, true, kIrregular);
}

RecordKinds find_record_kinds(const RecordSample& sample) {
  RecordKinds kinds;
  KeyedKinds keyed = sample.records.size() >= 2 ? keyed_kinds(sample) : KeyedKinds{};
  if (keyed.otherGroups == 0) {
    kinds.main = all_records(sample);
  } else {
    for (size_t g = 0; g < keyed.groups.size(); ++g) {
      const std::vector<size_t>& group = keyed.groups[g];
      // One record that is the file's first or last is found by its place
      // unless the main kind has a record type: its first bytes may be
      // data that other records share.
      bool byPlace = group.size() == 1 && (sample.is_first(group[0]) || sample.is_last(group[0])) && !keyed.mainTyped;
      if (keyed.other[g] && byPlace) {
        kinds.main.push_back(group[0]);
      } else if (keyed.other[g]) {
        kinds.others.push_back({RecordKind::Place::Key, sample.records[group.front()].substr(0, keyed.length), group});
        kinds.keyLength = keyed.length;
      } else {
        kinds.main.insert(kinds.main.end(), group.begin(), group.end());
      }
    }
    std::sort(kinds.main.begin(), kinds.main.end());
  }
  if (kinds.main.size() >= 2) add_by_place(sample, kinds);
  return kinds;
}
