#include "guess/file_guess.h"

#include "guess/layout_refinement.h"
#include "guess/record_kinds.h"

namespace {

// A kind of its own layout has at least this many records, and this share of the sample.
constexpr size_t kOwnLayoutRecords = 5;
constexpr double kOwnLayoutShare = 0.1;

RecordSample subset(const RecordSample& sample, const std::vector<size_t>& members) {
  RecordSample part;
  part.total = sample.total;
  for (size_t i : members) {
    part.records.push_back(sample.records[i]);
    part.numbers.push_back(sample.number(i));
  }
  return part;
}

// Text lines written in Shift-JIS pad with full-width blanks (81 40) as
// well as with blanks: for the guess, both are blanks.
void blank_full_width_spaces(RecordSample& sample) {
  for (std::string& record : sample.records) {
    for (size_t i = 0; i + 1 < record.size(); ++i) {
      auto byte = static_cast<unsigned char>(record[i]);
      bool lead = (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
      if (!lead) continue;
      if (byte == 0x81 && record[i + 1] == '\x40') record[i] = record[i + 1] = ' ';
      ++i;
    }
  }
}

// The layout of the records of one kind. Full-width blanks are blanks to
// the segmenter only: the refinements see them as they are, so that they
// stay with their text.
GuessedLayout layout_of(const RecordSample& sample, RecordFormat format, size_t keyLength) {
  bool lines = format == RecordFormat::Lines;
  RecordSample segmented = sample;
  if (lines) blank_full_width_spaces(segmented);
  GuessedLayout layout = guess_layout(segmented, lines);
  refine_layout(layout, sample, keyLength);
  return layout;
}

KindGuess kind_guess(const RecordKind& kind, const RecordSample& sample, RecordFormat format, size_t keyLength) {
  KindGuess guess;
  guess.place = kind.place == RecordKind::Place::Key           ? KindGuess::Place::Key
                : kind.place == RecordKind::Place::FirstRecord ? KindGuess::Place::FirstRecord
                                                               : KindGuess::Place::LastRecord;
  guess.key = kind.key;
  guess.records = kind.members.size();
  bool numerous =
      kind.members.size() >= kOwnLayoutRecords &&
      static_cast<double>(kind.members.size()) >= kOwnLayoutShare * static_cast<double>(sample.records.size());
  if (kind.place == RecordKind::Place::Key && numerous && regular_kind(sample, kind.members)) {
    guess.ownLayout = true;
    guess.sample = subset(sample, kind.members);
    guess.layout = layout_of(guess.sample, format, keyLength);
  }
  return guess;
}

}  // namespace

FileGuess guess_file_layout(const RecordSample& sample, RecordFormat format) {
  FileGuess guess;
  if (sample.records.empty()) return guess;
  RecordKinds kinds = find_record_kinds(sample);
  guess.sample = subset(sample, kinds.main);
  guess.layout = layout_of(guess.sample, format, kinds.keyLength);
  for (const RecordKind& kind : kinds.others) guess.kinds.push_back(kind_guess(kind, sample, format, kinds.keyLength));
  return guess;
}
