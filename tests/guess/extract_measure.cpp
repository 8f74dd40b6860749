#include "guess/extract_measure.h"

#include <algorithm>
#include <set>

#include "guess/file_guess.h"
#include "guess/record_shape.h"

namespace {

// The records a dump of the file looks at.
RecordSample dump_sample(const GeneratedExtract& file) {
  RecordSample sample;
  sample.total = static_cast<int64_t>(file.records.size());
  for (int64_t number : sample_record_numbers(sample.total, 300)) {
    sample.numbers.push_back(number);
    sample.records.push_back(file.records[static_cast<size_t>(number - 1)]);
  }
  return sample;
}

void tally_fields(const ExtractKind& kind, const GuessedLayout& layout, ExtractTally& tally) {
  std::set<size_t> made, guessed;
  for (const ExtractField& field : kind.fields) made.insert(field.offset);
  for (const GuessedField& field : layout.fields) guessed.insert(field.offset);
  for (size_t start : made) tally.starts.add(start == 0 || guessed.count(start) > 0);
  for (size_t start : guessed) {
    if (start > 0 && made.count(start) == 0) tally.starts.add(false);
  }
  for (const ExtractField& field : kind.fields) {
    auto found = std::find_if(layout.fields.begin(), layout.fields.end(),
                              [&](const GuessedField& g) { return g.offset == field.offset; });
    bool typed = found != layout.fields.end() && kind_letter(found->kind) == field.letter;
    tally.types.add(typed);
    tally.typesByLetter[field.date ? 'D' : field.letter].add(typed);
    if (field.date) tally.dates.add(typed && found->length == field.length && found->date);
  }
}

// The records (by index) a kind's rule takes in the file.
std::set<size_t> taken_by(const KindGuess& kind, const GeneratedExtract& file) {
  std::set<size_t> taken;
  if (kind.place == KindGuess::Place::FirstRecord) taken.insert(0);
  if (kind.place != KindGuess::Place::Key) return taken;
  for (size_t i = 0; i < file.records.size(); ++i) {
    if (file.records[i].compare(kind.keyOffset, kind.key.size(), kind.key) == 0) taken.insert(i);
  }
  return taken;
}

// The kind most records of the sample are of: the one the main layout
// describes (of two detail kinds, the sample may hold more of the second).
size_t main_kind(const GeneratedExtract& file, const RecordSample& sample) {
  std::vector<size_t> counts(file.kinds.size(), 0);
  for (size_t i = 0; i < sample.records.size(); ++i) ++counts[file.kindOf[static_cast<size_t>(sample.number(i) - 1)]];
  return static_cast<size_t>(std::max_element(counts.begin(), counts.end()) - counts.begin());
}

void tally_rules(const GeneratedExtract& file, const FileGuess& guess, size_t mainKind, ExtractTally& tally) {
  std::vector<std::set<size_t>> ruled;
  for (const KindGuess& kind : guess.kinds) {
    if (kind.place == KindGuess::Place::LastRecord) continue;
    ruled.push_back(taken_by(kind, file));
    // A rule takes a detail record when it takes one of the main kind, or
    // skips one of a detail kind.
    auto detail = [&](size_t i) {
      size_t k = file.kindOf[i];
      return k == mainKind || (!kind.ownLayout && (k == 0 || file.kinds[k].ownLayout));
    };
    bool onDetail = std::any_of(ruled.back().begin(), ruled.back().end(), detail);
    tally.rulesOnDetails += onDetail;
  }
  // A kind found by its key or as the first record wants its rule; a last
  // record without a key can have none, but a rule that takes exactly it is right.
  int expected = 0, right = 0;
  for (size_t k = 0; k < file.kinds.size(); ++k) {
    if (k == mainKind) continue;
    bool ownLayout = file.kinds[k].ownLayout || k == 0;
    std::set<size_t> members;
    for (size_t i = 0; i < file.records.size(); ++i) {
      if (file.kindOf[i] == k) members.insert(i);
    }
    bool matched = false;
    for (size_t g = 0, r = 0; g < guess.kinds.size(); ++g) {
      if (guess.kinds[g].place == KindGuess::Place::LastRecord) continue;
      matched = matched || (ruled[r] == members && guess.kinds[g].ownLayout == ownLayout);
      ++r;
    }
    bool wanted = !file.kinds[k].key.empty() || file.kinds[k].first;
    expected += wanted || matched;
    right += matched;
  }
  int written = static_cast<int>(ruled.size());
  tally.rules.found += right;
  tally.rules.total += std::max(expected, written);
}

}  // namespace

void ExtractTally::add(const ExtractTally& other) {
  shapes.add(other.shapes);
  starts.add(other.starts);
  types.add(other.types);
  for (const auto& [letter, count] : other.typesByLetter) typesByLetter[letter].add(count);
  rules.add(other.rules);
  rulesOnDetails += other.rulesOnDetails;
  dates.add(other.dates);
}

ExtractTally measure_extract(const GeneratedExtract& file) {
  ExtractTally tally;
  std::string bytes = file.bytes();
  RecordShape shape = guess_record_shape(std::string_view(bytes).substr(0, size_t{4} << 20), bytes.size());
  tally.shapes.add(shape.format == file.format &&
                   (file.format != RecordFormat::Fixed || shape.length == file.recordLength));
  RecordSample sample = dump_sample(file);
  FileGuess guess = guess_file_layout(sample, file.format);
  size_t mainKind = main_kind(file, sample);
  tally_fields(file.kinds[mainKind], guess.layout, tally);
  tally_rules(file, guess, mainKind, tally);
  return tally;
}
