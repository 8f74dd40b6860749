// What --guess adds to a record dump: the record shape of an input whose
// record length was not given, and the records across the whole file that
// the layout guess looks at (the dumped one is only the one shown).
#pragma once

#include <cstddef>

#include "definition/conversion_definition.h"
#include "guess/record_sample.h"
#include "platform/work_buffer.h"
#include "tools/dump_request.h"

// The records a guess looks at: up to this many, from the file's start, middle and end.
inline constexpr size_t kGuessedRecords = 300;

struct DumpGuess {
  RecordFormat format = RecordFormat::Fixed;  // how the input frames its records
  RecordSample sample;                        // the records guessed from, each cut to a ruler's width
};

// For a request whose record length is 0: guesses how the input frames its
// records from its first bytes and says on the console what it found; a
// fixed length becomes the request's length. Returns 0, or -1 after a
// message (no input, no shape found).
int guess_dump_shape(DumpRequest& request, DumpGuess& guess);

// Reads the records of the sample. For records of their own lengths it
// also reads the wanted one into buffer (the dump's record) and makes its
// length the request's: the fixed-length path (read_sample_record) does
// that for the others first. Returns 0, or -1 after a message.
int read_guess_sample(DumpRequest& request, DumpGuess& guess, WorkBuffer& buffer);
