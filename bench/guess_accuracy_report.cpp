// How well the layout guess does, as a report rather than a timed test:
//   guess_accuracy_report [FILES [SEED]]
// generates FILES files of random layouts (400 and seed 1 by default; see
// tests/guess/layout_generator.h), guesses each file's record length from
// its bytes and its layout from its records, and prints the shares of
// record lengths, field starts and field types found, the fields that
// were missed or mistyped by their letter, and the time a file took.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "guess/layout_generator.h"
#include "guess/layout_guess.h"

namespace {

double percent(int part, int whole) { return whole ? 100.0 * part / whole : 0; }

// Per letter: fields made, starts found, letters found.
struct LetterTally {
  int fields = 0, started = 0, typed = 0;
};

void tally_letters(const GeneratedFile& file, std::map<char, LetterTally>& letters) {
  RecordSample sample;
  sample.records.assign(file.records.begin(), file.records.begin() + std::min<size_t>(300, file.records.size()));
  GuessedLayout layout = guess_layout(sample);
  for (const GeneratedField& field : file.fields) {
    LetterTally& tally = letters[field.letter];
    ++tally.fields;
    for (const GuessedField& guessed : layout.fields) {
      if (guessed.offset != field.offset) continue;
      ++tally.started;
      tally.typed += kind_letter(guessed.kind) == field.letter;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  int files = argc > 1 ? std::atoi(argv[1]) : 400;
  unsigned long seed = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 1;
  std::mt19937_64 rng(seed);
  GuessTally total;
  std::map<char, LetterTally> letters;
  auto begin = std::chrono::steady_clock::now();
  for (int i = 0; i < files; ++i) {
    GeneratedFile file = generate_file(rng);
    total.add(measure_guess(file));
    tally_letters(file, letters);
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  std::printf("layout guess over %d files of random layouts (seed %lu)\n", total.files, seed);
  std::printf("  record lengths  %6.2f %%  (%d of %d)\n", percent(total.lengthsFound, total.files), total.lengthsFound,
              total.files);
  std::printf("  field starts    %6.2f %%  (%d of %d, the first of each record not counted)\n",
              percent(total.startsFound, total.starts), total.startsFound, total.starts);
  std::printf("  field types     %6.2f %%  (%d of %d)\n", percent(total.typesFound, total.fields), total.typesFound,
              total.fields);
  for (const auto& [letter, tally] : letters)
    std::printf("    %c  %5d fields  start %6.2f %%  type %6.2f %%\n", letter, tally.fields,
                percent(tally.started, tally.fields), percent(tally.typed, tally.fields));
  std::printf("  %.1f ms a file (length and layout, measured twice over: once for the figures by letter)\n",
              1000 * seconds / files);
  return 0;
}
