// What the first bytes of an input show about how its records are really
// framed, when that is not what the parameter file says: record or block
// descriptors under RECFM=F, text lines, a record length other than the
// ruler's, VB read as V and V read as VB. Only what the bytes show clearly
// is told; the words say what the input looks like, never that it is so.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "definition/conversion_definition.h"

// The first bytes of an input and how many it had in all.
struct InputHead {
  static constexpr size_t kSize = size_t{64} << 10;  // bytes kept: enough records to see them repeat

  std::vector<unsigned char> bytes;  // the first kSize bytes, or all of them
  int64_t total = 0;                 // bytes the input held (read to its end) or holds

  bool whole() const { return static_cast<int64_t>(bytes.size()) >= total; }
};

// Adds bytes just read from the input: kept while fewer than kSize are,
// counted in every case.
void keep_head(InputHead& head, const unsigned char* bytes, size_t count);

enum class FramingGuess {
  None,
  Variable,         // the records chain as record descriptors: RECFM=V
  VariableBlocked,  // as blocks of them: RECFM=VB
  Lines,            // text lines ended by LF or CR LF: RECFM=L
  LineEnds,         // every fixed-length record ends with the line end: a text-mode transfer
  Length,           // the records repeat at another length than the ruler's
};

struct FramingHint {
  FramingGuess guess = FramingGuess::None;
  bool crlf = false;  // Lines and LineEnds: the lines end with CR LF
  long length = 0;    // Length: the length the records repeat at
};

// The input read as fixed-length records of recordLength bytes (the ruler's
// length), whether the run ended cleanly or on a record cut short;
// lineEndField is true when the ruler's last field is an S field as long as
// the line end, which reads the line ends on purpose.
FramingHint fixed_framing_hint(const InputHead& head, long recordLength, bool lineEndField);

// The input read with RECFM=V or VB: the other one, when the bytes fit it
// and not the one given.
FramingHint varying_framing_hint(const InputHead& head, RecordFormat format);

// Prints the hint's line (nothing for None); recordLength is the ruler's.
// Returns the number of lines printed.
int say_framing_hint(const FramingHint& hint, long recordLength);

// The pairs of bytes lag positions apart that are not both blanks or
// low-values, and those of them that agree.
struct RepeatCount {
  size_t same = 0;
  size_t compared = 0;

  double score() const { return compared == 0 ? 0.0 : static_cast<double>(same) / static_cast<double>(compared); }
};

RepeatCount repeat_count(const unsigned char* bytes, size_t size, size_t lag);

// The agreement of the bytes with the bytes lag positions later, 0 to 1,
// over the pairs that are not both blanks or low-values: high at the length
// fixed-length records repeat at.
double repeat_score(const unsigned char* bytes, size_t size, size_t lag);
