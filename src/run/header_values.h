// The values of the HEAD1 and HEAD2 items: captured from the records that
// give them, and repeated in the leading columns of every row after. They
// are the run's, not the definition's: an item not captured yet shows an
// empty value.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "convert/field_value.h"
#include "definition/conversion_definition.h"
#include "run/key_use.h"
#include "run/record_bytes.h"

// One item's value as read last (read_field), its text cut to 240 bytes.
struct HeaderValue {
  ValueKind kind = ValueKind::Text;  // NumberText for a number item not yet captured: an empty text
  ValueFlaw flaw = ValueFlaw::None;
  NumberText number;                         // Number
  std::array<char, kHeaderTextSize> text{};  // Text and NumberText
  bool hasUnicode = false;                   // a W item's value, whose exact text is unicode
  std::string unicode;                       // that text, UTF-8
  std::string digits;                        // a number's own digits, when it has more than 15
  long digitsExponent = 0;
};

// The value of an item before its first capture: an empty text, read as a
// number for a number item.
HeaderValue empty_header_value(const HeaderItem& item);

class HeaderValues {
 public:
  HeaderValues() = default;
  // One empty value for each item of the definition.
  explicit HeaderValues(const ConversionDefinition& definition);

  // Captures the value of every HEAD1 item of this line and every HEAD2
  // item whose key matches; the HEAD2 keys that match are marked in use,
  // when given. Returns 0, or -1 after the message of a type letter that is
  // no field type.
  int capture(RecordView record, int64_t lineCounter, const ConversionDefinition& definition, const TextTables& tables,
              KeyUse* use = nullptr);

  const std::vector<HeaderValue>& head1() const { return head1_; }
  const std::vector<HeaderValue>& head2() const { return head2_; }

 private:
  std::vector<HeaderValue> head1_;
  std::vector<HeaderValue> head2_;
};

// The value as a FieldValue whose text is a copy in room (kFieldRoomSize
// bytes; a W item's exact text or a number's own digits go after
// kFieldBufferSize), for its cell to be decided from.
FieldValue header_field_value(const HeaderValue& value, char* room);
