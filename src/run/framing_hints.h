// What the first bytes of an input show about how its records are really
// framed, when that is not what the parameter file says: record or block
// descriptors under RECFM=F, text lines, a record length other than the
// ruler's, VB read as V and V read as VB, descriptors written otherwise
// (little-endian, lengths without the word), after a file header or up to
// a trailer. Only what the bytes show clearly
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
  int64_t fileLength = 0;            // the file's length when known (0: a pipe)
  int64_t strayAt = -1;              // where a framed input found text, no descriptor, up to the file's end; -1 none

  bool whole() const { return static_cast<int64_t>(bytes.size()) >= total; }
};

// Adds bytes just read from the input: kept while fewer than kSize are,
// counted in every case.
void keep_head(InputHead& head, const unsigned char* bytes, size_t count);

// What the parameter file says of the framing, as far as the hints weigh
// it; a setting of the framing that a hint must know of goes here.
struct FramingSetup {
  RecordFormat format = RecordFormat::Fixed;
  long recordLength = 0;      // the ruler's (line 1)
  RecordFrame frame{};        // FRAME: how the file frames its records besides RECFM
  bool lineEndField = false;  // the ruler ends with an S field as long as a line end: it reads them on purpose
  bool binaryFields = false;  // a layout has a P, B or U field, whose bytes may be a LF
};

// The framing setup of a definition whose recordLength is computed.
FramingSetup framing_setup(const ConversionDefinition& definition);

enum class FramingGuess {
  None,
  Variable,         // the records chain as record descriptors: RECFM=V
  VariableBlocked,  // as blocks of them: RECFM=VB
  Lines,            // text lines ended by LF or CR LF: RECFM=L
  LineEnds,         // every fixed-length record ends with the line end: a text-mode transfer
  Length,           // the records repeat at another length than the ruler's
  FixedLines,       // fixed-length records each ending with a line end, that RECFM=L would cut
  Fixed,            // no descriptors: fixed-length records (RECFM=F)
  Descriptors,      // descriptors under another reading or after a header: the format and frame that read them
  Trailer,          // descriptors up to bytes that are none, near the end: the frame with that trailer
};

struct FramingHint {
  FramingGuess guess = FramingGuess::None;
  bool crlf = false;        // Lines, LineEnds and FixedLines: the lines end with CR LF
  long length = 0;          // Length, FixedLines, Fixed: the records' length (FixedLines: with the line end)
  bool lineInside = false;  // FixedLines: a record holds a LF before its end (else its P, B or U fields may)
  RecordFormat format = RecordFormat::Fixed;  // Descriptors, Trailer: the RECFM that reads them
  RecordFrame frame{};                        // Descriptors, Trailer: the FRAME that reads them
};

// What the input's first bytes show of its framing when it is not what
// setup says, read after the loop or its fault: with RECFM=F descriptors
// (of any reading), lines or another record length; with V or VB the other
// one, another reading of the descriptors or header, a trailer, or fixed
// records; with L fixed records that the lines cut. Under a FRAME, F and L
// get no hint.
FramingHint framing_hint(const InputHead& head, const FramingSetup& setup);

// Prints the hint's line (nothing for None). Returns the number of lines
// printed.
int say_framing_hint(const FramingHint& hint, const FramingSetup& setup);
