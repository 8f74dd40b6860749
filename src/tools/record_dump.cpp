#include "tools/record_dump.h"

#include "guess/file_guess.h"
#include "guess/guessed_ruler.h"
#include "platform/binary_file.h"
#include "platform/console.h"
#include "tools/dump_request.h"
#include "tools/record_guess.h"
#include "tools/sample_record.h"
#include "tools/skeleton_writer.h"

namespace {

// The record, and with --guess the records around it and the ruler they
// show; a length of 0 has the record shape guessed first.
int read_records(DumpRequest& request, WorkBuffer& buffer, bool utf8, SkeletonGuess& skeleton) {
  if (!request.guessLayout) return read_sample_record(request, buffer);
  DumpGuess guess;
  if (request.recordLength == 0 && guess_dump_shape(request, guess) != 0) return -1;
  if (guess.format == RecordFormat::Fixed && read_sample_record(request, buffer) != 0) return -1;
  if (read_guess_sample(request, guess, buffer) != 0) return -1;
  skeleton.ruler = write_guessed_rulers(guess_file_layout(guess.sample, guess.format), utf8);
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
