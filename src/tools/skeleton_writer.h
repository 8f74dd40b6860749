// The parameter-file skeleton of a record dump: a blank field-definition
// line as long as the record, the record's bytes as two lines of hexadecimal
// digits, a comment block naming the record, then the parameter template.
// With a guess, line 1 is the guessed field-definition line and the guessed
// output-format line follows it; the hexadecimal lines are comment lines
// (";" first), so that the skeleton converts as it stands; the comment
// block ends with the guess's notes, and a RECFM line for records that are
// not of fixed length, a CODEPAGE line for EBCDIC text that looks like
// Latin lower case, and the rules for records of other kinds follow it.
// Every other line is the same as without.
#pragma once

#include <cstddef>

#include "definition/conversion_definition.h"
#include "guess/guessed_ruler.h"
#include "platform/text_encoding.h"
#include "platform/work_buffer.h"
#include "tools/dump_request.h"

struct SkeletonGuess {
  GuessedRuler ruler;                         // its notes spelled in the skeleton's encoding
  RecordFormat format = RecordFormat::Fixed;  // a RECFM line unless Fixed
  size_t sampled = 0;                         // the records the guess looked at
  bool latinLowerCase = false;                // its E fields look like Latin lower case: CODEPAGE=IBM-939
};

// Asks before replacing an existing skeleton (O overwrites, Esc cancels),
// then writes the skeleton of the record in buffer's first recordLength bytes
// with LF line ends, its texts in encoding, all or nothing (see
// FileReplacement): the name is locked from before the question, and an
// existing file is replaced only by the whole skeleton. Returns 0, or -1
// after a cancel or a failure it printed. guess, when given, is written in.
int write_skeleton(const DumpRequest& request, const WorkBuffer& buffer, TextEncoding encoding,
                   const SkeletonGuess* guess = nullptr);
