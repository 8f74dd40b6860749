// The input file of variable-length records: each after a record descriptor
// word (RECFM=V), in blocks each after a block descriptor word (VB), or as
// text lines (L). The file is read in large blocks and its records are
// handed out in place, with the bytes they came with; a record that does
// not end in its block moves to the block's front and is handed out after
// the next fill.
//
// A descriptor word: a 2-byte big-endian length that counts the word
// itself, then 2 bytes of zero. A block descriptor may instead be the
// extended form: the high bit set, and the other 31 bits the length.
// A line ends at LF; a CR right before the LF belongs to the line end.
//
// The frame (FRAME=) reads files that came through other systems: lengths
// low byte first (the word a little-endian 4-byte number, the extended
// block form with the high bit in its last byte), lengths that leave the
// word's own 4 bytes out, a header and a trailer of the file that are no
// record, and bytes before and after every record (inside its block for VB),
// which the record's raw bytes keep.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "definition/conversion_definition.h"
#include "platform/binary_file.h"
#include "run/descriptor_words.h"
#include "run/framing_hints.h"

// One record in the block, valid until the next fill.
struct FramedRecord {
  const unsigned char* data = nullptr;  // the record after its descriptor, without a line end
  size_t length = 0;
  const unsigned char* raw = nullptr;   // the record as it came: with its record descriptor or line end
  size_t rawLength = 0;
};

// A descriptor that cannot be right, or a line too long to read.
struct FramingFault {
  const char* what = "";     // the descriptor and its fault, as the message names them
  int64_t recordNumber = 0;  // the record it stands before (from 1)
  int64_t offset = 0;        // its position in the file, in bytes from 0
};

// Why the block gave no record more: the next block is wanted, the input
// ended on a record's end, or a fault was found (then fault() says which).
enum class FramedNext { Record, More, End, Fault };

class FramedInput {
 public:
  static constexpr size_t kMaxRecord = 65535;        // the longest record a 2-byte length can frame
  static constexpr size_t kBlockSize = size_t{1} << 20;  // far more than a record: every fill makes progress

  // Opens the file for this framing (V, VB or L) and frame, "-" standard
  // input; false when it cannot be opened.
  [[nodiscard]] bool open(const std::string& path, RecordFormat format, const RecordFrame& frame = {});
  // The file's length in bytes when it was opened.
  int64_t length() const { return length_; }
  // The position after the last record handed out, descriptors included.
  int64_t position() const { return consumed_; }
  // Fills the block again: what is left of it (the start of a record),
  // then as many bytes as fit, reading until the block is full or the input
  // ends. The records of the last block are void from here. False when no
  // byte came: the input ended (a read error ends it too), and the next
  // records say what the bytes left make.
  bool next_block();
  // The block's next record, in place; false when the block holds no whole
  // record more, and stop() then says why.
  bool next_record(FramedRecord& record) { return (stop_ = next(record)) == FramedNext::Record; }
  FramedNext stop() const { return stop_; }
  // A read of the file failed: the records ended there, not at the file's
  // end. read_error() is why (errno).
  bool read_failed() const { return readError_ != 0; }
  int read_error() const { return readError_; }
  const FramingFault& fault() const { return fault_; }
  // The first bytes read, and the bytes read so far.
  const InputHead& head() const { return head_; }
  bool close() { return file_.close(); }

 private:
  FramedNext next(FramedRecord& record);
  // Passes over the bytes of the file's header: Record once it is behind.
  FramedNext skip_header();
  // The length a descriptor word gives for the bytes it frames, itself
  // included.
  size_t framed_length(const unsigned char* word) const {
    return descriptor_length(word, littleEndian_) + lengthAdjust_;
  }
  // A record descriptor at the read point, after the bytes before every
  // record: the length of the record with its descriptor, or 0 when there
  // is none (then next is what to return: the fault, or More while too few
  // bytes are in, with cut the fault at the end of the input).
  size_t record_length(FramedNext& next, const char* cut);
  FramedNext next_variable(FramedRecord& record);
  FramedNext next_in_block(FramedRecord& record);
  FramedNext next_line(FramedRecord& record);
  // Starts the next block of VB at its descriptor: Record when it did.
  FramedNext open_block();
  // What comes of fewer bytes in the block than a record needs: the next
  // block while the input goes on, else the fault.
  FramedNext short_of(const char* what) { return ended_ ? fail(what) : FramedNext::More; }
  // Hands out the record of rawLength bytes at the read point whose data
  // starts dataStart bytes in and is dataLength long.
  FramedNext take(FramedRecord& record, size_t rawLength, size_t dataStart, size_t dataLength);
  FramedNext fail(const char* what);
  // A fault at bytes that are no descriptor: when they are text that runs
  // to the file's end, the hints weigh them as its trailer.
  FramedNext stray(const char* what);
  const unsigned char* at() const { return buffer_.get() + begin_; }
  // The bytes read past the read point, and those of them that records may
  // take: all but the last trailer bytes, which may be the file's trailer.
  size_t held() const { return end_ - begin_; }
  size_t available() const { return held() > trailer_ ? held() - trailer_ : 0; }

  BinaryFile file_;
  RecordFormat format_ = RecordFormat::Variable;
  bool littleEndian_ = false;
  size_t lengthAdjust_ = 0;  // 4 when a length leaves its descriptor out
  size_t before_ = 0;
  size_t after_ = 0;
  size_t trailer_ = 0;
  int64_t headerLeft_ = 0;  // header bytes not yet passed over
  std::unique_ptr<unsigned char[]> buffer_;
  size_t begin_ = 0;  // the read point
  size_t end_ = 0;    // the end of the bytes read
  bool ended_ = false;
  int64_t length_ = 0;
  int64_t consumed_ = 0;    // file offset of the read point
  int64_t blockLeft_ = 0;   // VB: record bytes still to come in this block
  FramingFault blockStart_;  // VB: where the block in hand began, for a block the input cuts
  int64_t records_ = 0;     // records handed out
  FramedNext stop_ = FramedNext::More;
  FramingFault fault_;
  int readError_ = 0;
  InputHead head_;
};
