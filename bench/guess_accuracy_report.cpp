// How well the layout guess does, as a report rather than a timed test:
//   guess_accuracy_report [FILES [SEED [EXTRACTS]]]
// First over FILES files of random layouts (400 and seed 1 by default; see
// tests/guess/layout_generator.h): the shares of record lengths, field
// starts and field types found, by letter, and the time a file took. Then
// over EXTRACTS generated extracts (200 by default, the same seed; see
// tests/guess/extract_generator.h): record lengths and RECFM, field starts
// (a start the file has not counts as a miss), types by letter (D: the date
// fields), the rules for headers, trailers and detail kinds, D on dates,
// and the skeletons that the real hoshizu converts as they are written.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

#include "guess/extract_measure.h"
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

void report_random_layouts(int files, unsigned long seed) {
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
}

// Runs hoshizu with args, its console thrown away; true on exit status 0.
bool run_hoshizu(const std::string& args) {
  std::string command = std::string(HOSHIZU_EXE) + " " + args + " </dev/null >/dev/null 2>&1";
  int status = std::system(command.c_str());
  return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Whether the skeleton that /D --guess writes for the file converts it as written.
bool skeleton_converts(const GeneratedExtract& file, const std::string& dir) {
  std::string input = dir + "/extract.dat", skeleton = dir + "/extract.par", output = dir + "/extract.csv";
  std::ofstream(input, std::ios::binary) << file.bytes();
  std::remove(skeleton.c_str());
  std::remove(output.c_str());
  return run_hoshizu("/D " + input + " 0 1 " + skeleton + " --guess") &&
         run_hoshizu(skeleton + " " + input + " " + output);
}

void print_share(const char* what, const ShareCount& count) {
  std::printf("  %-22s %6.2f %%  (%d of %d)\n", what, count.percent(), count.found, count.total);
}

void report_extracts(int files, unsigned long seed) {
  std::mt19937_64 rng(seed);
  ExtractTally total;
  ShareCount converts;
  char dirTemplate[] = "/tmp/guess_report_XXXXXX";
  const char* dir = ::mkdtemp(dirTemplate);
  for (int i = 0; i < files; ++i) {
    GeneratedExtract file = generate_extract(rng);
    total.add(measure_extract(file));
    if (dir) converts.add(skeleton_converts(file, dir));
  }
  if (dir) std::system(("rm -rf " + std::string(dir)).c_str());
  std::printf("layout guess over %d generated extracts (seed %lu)\n", files, seed);
  print_share("record length, RECFM", total.shapes);
  print_share("field starts", total.starts);
  print_share("field types", total.types);
  for (const auto& [letter, count] : total.typesByLetter)
    std::printf("    %c  %5d fields  type %6.2f %%\n", letter, count.total, count.percent());
  print_share("record-type rules", total.rules);
  std::printf("  rules on detail records %d\n", total.rulesOnDetails);
  print_share("D on date fields", total.dates);
  print_share("skeletons convert", converts);
}

}  // namespace

int main(int argc, char** argv) {
  int files = argc > 1 ? std::atoi(argv[1]) : 400;
  unsigned long seed = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 1;
  int extracts = argc > 3 ? std::atoi(argv[3]) : 200;
  report_random_layouts(files, seed);
  report_extracts(extracts, seed);
  return 0;
}
