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

// A coarse class of a byte: the blanks and low-values apart, else its high nibble.
int shape_class(unsigned char byte) {
  if (byte == 0x40) return 16;
  if (byte == 0x20) return 17;
  return byte >> 4;
}

using ColumnProfile = std::array<int, 18>;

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

  // The share of a record's columns whose bytes are rare here (a column
  // past every record's end counts as rare).
  double rare_share(const std::string& record) const {
    if (record.empty() || records == 0) return 0;
    size_t rare = 0;
    for (size_t c = 0; c < record.size(); ++c) {
      int seen = columns[c][static_cast<size_t>(shape_class(static_cast<unsigned char>(record[c])))];
      rare += static_cast<double>(seen) < kRareShare * static_cast<double>(records);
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
bool other_shape(const RecordSample& sample, const std::vector<size_t>& group, const ShapeProfile& main) {
  double sum = 0;
  for (size_t i : group) sum += main.rare_share(sample.records[i]);
  return sum / static_cast<double>(group.size()) > kOtherShape;
}

struct KeyedKinds {
  size_t length = 0;
  size_t largest = 0;  // the main kind's group
  std::vector<std::vector<size_t>> groups;
  std::vector<bool> other;  // which groups are kinds of their own
  size_t otherRecords = 0;
  size_t otherGroups = 0;
};

KeyedKinds keyed_kinds(const RecordSample& sample, size_t length) {
  KeyedKinds kinds;
  kinds.length = length;
  kinds.groups = group_by_key(sample, length);
  if (kinds.groups.size() < 2) return kinds;
  for (size_t g = 0; g < kinds.groups.size(); ++g) {
    if (kinds.groups[g].size() > kinds.groups[kinds.largest].size()) kinds.largest = g;
  }
  ShapeProfile main(sample, kinds.groups[kinds.largest]);
  kinds.other.assign(kinds.groups.size(), false);
  for (size_t g = 0; g < kinds.groups.size(); ++g) {
    if (g == kinds.largest || !other_shape(sample, kinds.groups[g], main)) continue;
    kinds.other[g] = true;
    kinds.otherRecords += kinds.groups[g].size();
    ++kinds.otherGroups;
  }
  return kinds;
}

// The key length that sets most records apart; of those that set as many,
// the one with the fewest kinds, then the longest (the whole record type).
KeyedKinds best_keyed_kinds(const RecordSample& sample) {
  KeyedKinds best;
  for (size_t length = 1; length <= kMaxKeyLength; ++length) {
    KeyedKinds kinds = keyed_kinds(sample, length);
    if (kinds.otherGroups == 0) continue;
    bool better = kinds.otherRecords > best.otherRecords ||
                  (kinds.otherRecords == best.otherRecords && kinds.groups.size() <= best.groups.size());
    if (better) best = std::move(kinds);
  }
  return best;
}

// The file's first or last record, when it is of another shape than the main kind's.
void add_by_place(const RecordSample& sample, RecordKinds& kinds) {
  ShapeProfile main(sample, kinds.main);
  for (RecordKind::Place place : {RecordKind::Place::FirstRecord, RecordKind::Place::LastRecord}) {
    for (size_t m = 0; m < kinds.main.size(); ++m) {
      size_t i = kinds.main[m];
      bool there = place == RecordKind::Place::FirstRecord ? sample.is_first(i) : sample.is_last(i);
      if (!there || main.rare_share(sample.records[i]) <= kOtherShape) continue;
      kinds.others.push_back({place, "", {i}});
      kinds.main.erase(kinds.main.begin() + static_cast<std::ptrdiff_t>(m));
      break;
    }
  }
}

}  // namespace

bool regular_kind(const RecordSample& sample, const std::vector<size_t>& members) {
  ShapeProfile own(sample, members);
  return !other_shape(sample, members, own);
}

RecordKinds find_record_kinds(const RecordSample& sample) {
  RecordKinds kinds;
  KeyedKinds keyed = sample.records.size() >= 2 ? best_keyed_kinds(sample) : KeyedKinds{};
  if (keyed.otherGroups == 0) {
    kinds.main = all_records(sample);
  } else {
    kinds.keyLength = keyed.length;
    for (size_t g = 0; g < keyed.groups.size(); ++g) {
      const std::vector<size_t>& group = keyed.groups[g];
      // One record that is the file's first or last is found by its place:
      // its first bytes may be data that other records share.
      if (keyed.other[g] && group.size() == 1 && (sample.is_first(group[0]) || sample.is_last(group[0]))) {
        kinds.main.push_back(group[0]);
      } else if (keyed.other[g]) {
        kinds.others.push_back({RecordKind::Place::Key, sample.records[group.front()].substr(0, keyed.length), group});
      } else {
        kinds.main.insert(kinds.main.end(), group.begin(), group.end());
      }
    }
    std::sort(kinds.main.begin(), kinds.main.end());
  }
  if (kinds.main.size() >= 2) add_by_place(sample, kinds);
  return kinds;
}
