#include "tools/record_dump.h"

#include <algorithm>
#include <string>

#include "convert/latin_lower_case.h"
#include "guess/file_guess.h"
#include "guess/guessed_ruler.h"
#include "platform/binary_file.h"
#include "platform/console.h"
#include "tools/dump_request.h"
#include "tools/record_guess.h"
#include "tools/sample_record.h"
#include "tools/skeleton_writer.h"

namespace {

// Whether the E fields of the guessed layout hold Latin lower case that
// the default table would read as katakana.
bool looks_latin(const GuessedLayout& layout, const RecordSample& sample) {
  LowerCaseWords words;
  for (size_t r = 0; r < sample.records.size(); ++r) {
    const std::string& record = sample.records[r];
    for (const GuessedField& field : layout.fields) {
      if (kind_letter(field.kind) != 'E' || field.offset >= record.size()) continue;
      size_t length = std::min(field.length, record.size() - field.offset);
      words.add_field(reinterpret_cast<const unsigned char*>(record.data()) + field.offset, length,
                      static_cast<long>(r + 1), static_cast<int>(field.offset + 1));
    }
  }
  return words.looks_latin();
}

// The record, and with --guess the records around it and the ruler they
// show; a length of 0 has the record shape guessed first.
int read_records(DumpRequest& request, WorkBuffer& buffer, bool utf8, SkeletonGuess& skeleton) {
  if (!request.guessLayout) return read_sample_record(request, buffer);
  DumpGuess guess;
  if (request.recordLength == 0 && guess_dump_shape(request, guess) != 0) return -1;
  if (guess.format == RecordFormat::Fixed && read_sample_record(request, buffer) != 0) return -1;
  if (read_guess_sample(request, guess, buffer) != 0) return -1;
  FileGuess file = guess_file_layout(guess.sample, guess.format);
  skeleton.latinLowerCase = looks_latin(file.layout, file.sample);
  skeleton.ruler = write_guessed_rulers(file, utf8);
  skeleton.format = guess.format;
  skeleton.sampled = guess.sample.records.size();
  return 0;
}

}  // namespace

// Gather, test, read, ask, write: the record is read and tested before the
// skeleton's name is looked at, so a bad input never asks about overwriting.
int record_dump(int argc, char** argv, WorkBuffer& buffer, TextEncoding skeletonEncoding, bool guessLayout) {
  DumpRequest request;
  request.guessLayout = guessLayout;
  if (gather_dump_request(argc, argv, request) != 0) return -1;
  // Letter case counts here: abc.bin and ABC.BIN are two names, unless
  // they name one file (so does ./abc.bin, or a link to it): the skeleton
  // would replace the records it is made from.
  if (request.inputName == request.skeletonName || same_file(request.inputName, request.skeletonName)) {
    SAY("エラー：入力ファイルと出力ファイル名が同じです\n");
    return -1;
  }
  SkeletonGuess guess;
  if (read_records(request, buffer, skeletonEncoding == TextEncoding::Utf8, guess) != 0) return -1;
  return write_skeleton(request, buffer, skeletonEncoding, guessLayout ? &guess : nullptr);
}
