// Whether the first bytes of an input chain as record descriptors (V) or
// blocks of them (VB) under one reading of the descriptor words: their
// byte order, whether a length counts its word, a header before the
// first, a trailer after the last, bytes around every record. The framing
// hints ask this of the reading a setup gives and of the others.
#pragma once

#include <cstddef>
#include <cstdint>

#include "definition/conversion_definition.h"
#include "run/framing_hints.h"

// One reading of the descriptors and where the records lie.
struct DescriptorChain {
  bool littleEndian = false;
  bool lengthOfData = false;
  int64_t from = 0;     // the header's end: where the first descriptor stands
  int64_t trailer = 0;  // bytes after the last record
  size_t before = 0;    // bytes before every record's descriptor
  size_t after = 0;     // bytes after every record

  bool operator==(const DescriptorChain&) const = default;
};

// The chain a frame says.
DescriptorChain chain_of(const RecordFrame& frame);

// Record descriptors one after the other from chain.from. Whole: two or
// more, ending where the trailer begins; else at least three through the
// kept bytes. sameLength tells whether every record took length bytes
// (with its descriptor). When the lengths leave their word out, a chain
// of which more than a quarter of the records are empty is none: runs of
// zero bytes read so.
bool chains_as_records(const InputHead& head, const DescriptorChain& chain, long length, bool& sameLength);

// Every descriptor of a chain that chains_as_records takes stands at a
// multiple of length bytes from the first: fixed-length records of that
// length whose first bytes read as lengths of whole records.
bool on_record_starts(const InputHead& head, const DescriptorChain& chain, long length);

// Blocks after block descriptors, each filled exactly by record
// descriptors and their records, as far as the kept bytes reach.
bool chains_as_blocks(const InputHead& head, const DescriptorChain& chain);

// The framing the head chains as under chain: VariableBlocked, Variable,
// or Fixed for neither.
RecordFormat chained_format(const InputHead& head, const DescriptorChain& chain);

// The first other reading under which the head chains, header lengths from
// the chain's own and then from 0 up tried with each byte order and length
// rule; true with found and its format set. The bytes around records and
// the trailer stay as chain has them. With headers false, only the chain's
// own header is tried.
bool other_chain(const InputHead& head, const DescriptorChain& chain, bool headers, DescriptorChain& found,
                 RecordFormat& format);
