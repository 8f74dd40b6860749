// The input of a run, as RECFM frames it: fixed-length records (F) or
// records of their own lengths (V, VB, L). One interface opens it, tells
// its length, walks its records a block at a time and closes it; the walk
// hands the records to the loop in one shape, FramedRecord, whichever the
// framing, and says how the input ended.
#pragma once

#include <cstddef>
#include <cstdint>

#include "definition/conversion_definition.h"
#include "run/framed_input.h"
#include "run/framing_hints.h"
#include "run/record_input.h"

// How the record loop ended: at the end of the input; after a fault of the
// data that still ends the sheet and keeps it (a short record, the row
// limit, a field that cannot be converted); or after a failure that gives
// the run up, leaving every existing file as it was (a failed write, a
// read error, a framing fault, a console that went away).
enum class LoopEnd { Finished, Failed, Aborted };

// The records of a fixed-length input, a block at a time, in the shape of
// framed ones. The input ends at the first block that brings no byte; a
// record cut short there fails the sheet as a fault of the data. The bytes
// a frame puts before and after every record are raw bytes of it.
struct FixedRecords {
  static constexpr bool kVarying = false;
  RecordInput& input;
  size_t recordLength;
  size_t before;  // the frame's bytes before every record
  const char* path;
  const FramingSetup& framing;

  bool next_block() { return input.next_block(); }
  bool next_record(FramedRecord& record) {
    RecordView view;
    if (!input.next_record(view)) return false;
    record = {view.bytes + before, recordLength, view.bytes, view.length};
    return true;
  }
  int64_t position() const { return input.position(); }
  // After the message of a read error (Aborted) or a short record (Failed).
  LoopEnd end() const;
};

// The records of a framed input, each of its own length, a block at a
// time until the input ends or a descriptor cannot be right. A fault may
// stand after rows and skipped records already written: the run is given
// up, so that a file that is not what RECFM says leaves every existing
// file as it was.
struct VaryingRecords {
  static constexpr bool kVarying = true;
  FramedInput& input;
  const char* path;
  const FramingSetup& framing;

  // After the input's end, what is left still makes records or a fault;
  // after a read error nothing more.
  bool next_block() {
    if (input.stop() == FramedNext::End || input.stop() == FramedNext::Fault) return false;
    input.next_block();
    return !input.read_failed();
  }
  bool next_record(FramedRecord& record) { return input.next_record(record); }
  int64_t position() const { return input.position(); }
  // After the message of a read error or a framing fault (both Aborted).
  LoopEnd end() const;
};

class RunInput {
 public:
  // Opens the input at path as the definition's RECFM and FRAME frame it
  // (fixed records of its recordLength). False when it cannot be opened.
  bool open(const char* path, const ConversionDefinition& definition);
  // The bytes of the input, 0 when that is not known (a pipe).
  int64_t length() const { return framed() ? framed_.length() : fixed_.length(); }
  void close();

  // Calls walk once with the input's records, FixedRecords or
  // VaryingRecords, and returns what it returns.
  template <class Walk>
  LoopEnd walk(Walk walk) {
    if (framed()) return walk(VaryingRecords{framed_, path_, framing_});
    return walk(FixedRecords{fixed_, recordLength_, static_cast<size_t>(framing_.frame.before), path_, framing_});
  }

  // What the first bytes of the input show of its framing (a hint line),
  // and what the definition says of it.
  FramingHint framing_hint() const;
  const FramingSetup& framing() const { return framing_; }

 private:
  bool framed() const { return framing_.format != RecordFormat::Fixed; }

  RecordInput fixed_;
  FramedInput framed_{};
  const char* path_ = "";
  FramingSetup framing_{};
  size_t recordLength_ = 0;
};
