/*
 * Walks the first bytes of an input from descriptor to descriptor, adding each length to the
 * position, and accepts a reading when the steps land where they must. chained_format asks for
 * blocks first and plain records second, and other_chain calls it for alternative headers, byte
 * orders and length rules. When the head holds the whole file, the walk has to end exactly where
 * the trailer begins; otherwise a minimum count of records has to do. No state is kept between
 * calls.
 */
#include "run/descriptor_chains.h"

#include <algorithm>
#include <vector>

#include "run/descriptor_words.h"

namespace {

constexpr size_t kLeastRepeats = 3;   // descriptors seen one after the other at least
constexpr int64_t kMaxHeader = 8192;  // header lengths tried

// The length a record descriptor gives, its own 4 bytes included.
size_t word_length(const unsigned char* word, const DescriptorChain& chain) {
  // For example, the word 00 50 00 00 read high byte first gives 80, or 84 when lengths leave
  // their word out.
  return descriptor_length(word, chain.littleEndian) + (chain.lengthOfData ? kDescriptorSize : 0);
}

// The length a block descriptor gives, short or extended form; 0 when it
// cannot be one.
int64_t block_length(const unsigned char* word, const DescriptorChain& chain) {
  int64_t adjust = chain.lengthOfData ? static_cast<int64_t>(kDescriptorSize) : 0;
  if (is_extended_block(word, chain.littleEndian)) return extended_block_length(word, chain.littleEndian) + adjust;
  // The 0 falls below the 8 bytes that chains_as_blocks asks of a block: its own word and one
  // record's word.
  return reserved_is_zero(word) ? static_cast<int64_t>(word_length(word, chain)) : 0;
}

// The chain's end: where the trailer begins.
int64_t chain_end(const InputHead& head, const DescriptorChain& chain) { return head.total - chain.trailer; }

}  // namespace

DescriptorChain chain_of(const RecordFrame& frame) {
  // Matched by position to the fields of DescriptorChain, so the order here has to follow the
  // order there; the header's length becomes from.
  return {frame.littleEndian,
          frame.lengthOfData,
          frame.header,
          frame.trailer,
          static_cast<size_t>(frame.before),
          static_cast<size_t>(frame.after)};
}

bool chains_as_records(const InputHead& head, const DescriptorChain& chain, long length, bool& sameLength) {
  const std::vector<unsigned char>& b = head.bytes;
  auto at = static_cast<size_t>(chain.from);
  size_t records = 0;
  size_t empty = 0;  // records of no byte: what runs of zero bytes read as when lengths leave their word out
  sameLength = true;
  while (at + chain.before + kDescriptorSize <= b.size()) {
    const unsigned char* word = &b[at + chain.before];
    size_t recordLength = word_length(word, chain);
    // The minimum of 4 also makes at move forward on every pass, without which the loop might not
    // end.
    if (recordLength < kDescriptorSize || !reserved_is_zero(word)) return false;
    sameLength = sameLength && static_cast<long>(recordLength) == length;
    empty += recordLength == kDescriptorSize ? 1 : 0;
    at += chain.before + recordLength + chain.after;
    ++records;
  }
  // Of 9 records, 2 empty ones pass (8 is not over 9) and 3 do not (12 is).
  if (chain.lengthOfData && empty * 4 > records) return false;
  if (head.whole()) return records >= 2 && static_cast<int64_t>(at) == chain_end(head, chain);
  // The last record may run past the kept bytes, but not past the file's total length.
  return records >= kLeastRepeats && static_cast<int64_t>(at) <= head.total;
}

bool on_record_starts(const InputHead& head, const DescriptorChain& chain, long length) {
  const std::vector<unsigned char>& b = head.bytes;
  auto at = static_cast<size_t>(chain.from);
  if (length <= 0) return false;
  while (at + chain.before + kDescriptorSize <= b.size()) {
    // With length 80, descriptors 0 and 160 bytes from the first pass, and one at 120 does not.
    // Lengths are not checked again here, so the chain must already have passed chains_as_records.
    if ((at - static_cast<size_t>(chain.from)) % static_cast<size_t>(length) != 0) return false;
    at += chain.before + word_length(&b[at + chain.before], chain) + chain.after;
  }
  return true;
}

bool chains_as_blocks(const InputHead& head, const DescriptorChain& chain) {
  const std::vector<unsigned char>& b = head.bytes;
  const auto size = static_cast<int64_t>(b.size());
  const auto word = static_cast<int64_t>(kDescriptorSize);
  const auto around = static_cast<int64_t>(chain.before + chain.after);
  int64_t at = chain.from;
  size_t records = 0;
  while (at + word <= size) {
    int64_t end = at + block_length(&b[static_cast<size_t>(at)], chain);
    if (end < at + 2 * word || end > chain_end(head, chain)) return false;
    int64_t record = at + word;
    while (record < end && record + static_cast<int64_t>(chain.before) + word <= size) {
      const unsigned char* descriptor = &b[static_cast<size_t>(record) + chain.before];
      size_t recordLength = word_length(descriptor, chain);
      if (recordLength < kDescriptorSize || !reserved_is_zero(descriptor)) return false;
      record += static_cast<int64_t>(recordLength) + around;
      ++records;
    }
    // The last record overran its block, so the block's length and its records disagree.
    if (record > end) return false;
    // at stays at this block's start, so a whole head then fails the comparison with the trailer's
    // start below.
    if (record < end) break;  // the kept bytes end inside the block
    at = end;
  }
  if (head.whole()) return records >= 2 && at == chain_end(head, chain);
  return records >= kLeastRepeats;
}

RecordFormat chained_format(const InputHead& head, const DescriptorChain& chain) {
  // Blocks come first because a block can also read as one plain record: the word 00 54 00 00
  // before a record of 80 bytes, descriptor included, chains as a V record of 84.
  if (chains_as_blocks(head, chain)) return RecordFormat::VariableBlocked;
  bool sameLength = false;
  if (chains_as_records(head, chain, 0, sameLength)) return RecordFormat::Variable;
  return RecordFormat::Fixed;
}

bool other_chain(const InputHead& head, const DescriptorChain& chain, bool headers, DescriptorChain& found,
                 RecordFormat& format) {
  const auto kept = static_cast<int64_t>(head.bytes.size());
  // Leaves room for one descriptor word in the kept bytes. Header -1 stands for the chain's own,
  // so with headers false the loop runs for that one alone.
  int64_t lastHeader = headers ? std::min(kMaxHeader, kept - static_cast<int64_t>(kDescriptorSize)) : -1;
  for (int64_t header = -1; header <= lastHeader; ++header) {
    if (header == chain.from) continue;  // tried first, as header -1
    DescriptorChain tried = chain;
    tried.from = header < 0 ? chain.from : header;
    // A header ends where a record begins: never at a word of zeros.
    size_t first = static_cast<size_t>(tried.from) + chain.before;
    if (header > 0 && first + kDescriptorSize <= head.bytes.size() && head.bytes[first] == 0 &&
        head.bytes[first + 1] == 0)
      continue;
    for (int reading = 0; reading < 4; ++reading) {
      // Bit 0 of reading picks the byte order and bit 1 the length rule, so 0 is the host's own
      // form and 3 changes both.
      tried.littleEndian = (reading & 1) != 0;
      tried.lengthOfData = (reading & 2) != 0;
      if (tried == chain) continue;
      format = chained_format(head, tried);
      // The first match wins, so a shorter header is preferred to a longer one. When nothing
      // matches, found is untouched but format may have been overwritten with Fixed.
      if (format == RecordFormat::Fixed) continue;
      found = tried;
      return true;
    }
  }
  return false;
}
