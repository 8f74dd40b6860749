/*
 * Keeps the latest value of each header item and turns it back into a FieldValue for the rows that
 * repeat it. The two vectors run parallel to the definition's item lists, so capture() needs the
 * definition the object was built from. A capture overwrites the item's value, which then stands
 * until the next one. Text and digits are copied out of the reading buffer when kept, and into the
 * caller's room when handed back.
 */
#include "run/header_values.h"

#include <algorithm>
#include <cstring>

namespace {

std::vector<HeaderValue> empty_values(const std::vector<HeaderItem>& items) {
  std::vector<HeaderValue> values;
  for (const HeaderItem& item : items) values.push_back(empty_header_value(item));
  return values;
}

// Captures one item's value: the record bytes read as the item's field. The
// value keeps what its 241-byte text can hold.
int capture_item(RecordView record, const HeaderItem& item, const TextTables& tables, HeaderValue& kept) {
  // Holds the field's bytes and is also the room read_field works in; what value points at can end
  // with this function, so it is copied below.
  char room[kFieldRoomSize];
  int length = std::clamp<int>(item.dataLength, 0, kMaxFieldLength);
  copy_record_bytes(record, item.dataOffset, length, room);
  FieldValue value;
  if (!read_field(item.typeLetter, reinterpret_cast<const unsigned char*>(room), length, item.decimals, tables, room,
                  value))
    return -1;
  kept.kind = value.kind;
  kept.flaw = value.flaw;
  kept.number = value.number;
  // A number keeps no text. Other text is cut so that its terminator still fits: 300 bytes become
  // 240 and the zero.
  size_t size = value.kind == ValueKind::Number ? 0 : std::min(std::strlen(value.text), kept.text.size() - 1);
  if (size > 0) std::memcpy(kept.text.data(), value.text, size);
  kept.text[size] = '\0';
  kept.hasUnicode = value.unicode != nullptr;
  if (kept.hasUnicode) kept.unicode.assign(value.unicode);
  // Assigned even when empty, which clears the digits of an earlier capture.
  kept.digits.assign(value.digits);
  kept.digitsExponent = value.digitsExponent;
  return 0;
}

}  // namespace

HeaderValue empty_header_value(const HeaderItem& item) {
  HeaderValue value;
  if (is_number_type(item.typeLetter)) value.kind = ValueKind::NumberText;
  return value;
}

HeaderValues::HeaderValues(const ConversionDefinition& definition)
    : head1_(empty_values(definition.head1Items)), head2_(empty_values(definition.head2Items)) {}

int HeaderValues::capture(RecordView record, int64_t lineCounter, const ConversionDefinition& definition,
                          const TextTables& tables, KeyUse* use) {
  for (size_t i = 0; i < definition.head1Items.size(); ++i) {
    const HeaderItem& item = definition.head1Items[i];
    if (item.lineNumber == lineCounter && capture_item(record, item, tables, head1_[i]) < 0) return -1;
  }
  for (size_t i = 0; i < definition.head2Items.size(); ++i) {
    const HeaderItem& item = definition.head2Items[i];
    // The loop goes on after a match, so one record can set several items.
    if (!key_matches(record, item.keyOffset, item.key)) continue;
    if (use) use->mark(use->head2, i);
    if (capture_item(record, item, tables, head2_[i]) < 0) return -1;
  }
  return 0;
}

// The result points into room, which must outlive it.
FieldValue header_field_value(const HeaderValue& value, char* room) {
  FieldValue field;
  field.kind = value.kind;
  field.flaw = value.flaw;
  field.number = value.number;
  field.length = static_cast<int>(std::strlen(value.text.data()));
  std::memcpy(room, value.text.data(), static_cast<size_t>(field.length) + 1);
  field.text = room;
  if (value.hasUnicode) {
    char* unicode = room + kFieldBufferSize;  // where read_national_field puts it
    std::memcpy(unicode, value.unicode.c_str(), value.unicode.size() + 1);
    field.unicode = unicode;
  }
  if (!value.digits.empty()) {
    // The same place as the unicode text, so a value can carry only one of the two.
    char* digits = room + kFieldBufferSize;  // where the number readers put them
    std::memcpy(digits, value.digits.data(), value.digits.size());
    field.digits = std::string_view(digits, value.digits.size());
    field.digitsExponent = value.digitsExponent;
  }
  return field;
}
