/*
 * Turns worksheet bytes back into records and cells, and those into lines of text. Both read
 * functions hand a record source to read_all, which collects records until the source reports the
 * end or a fault. decode_cell then works on one record at a time, and describe_record uses it for
 * the cell types. Failures come back as false with the reason in the caller's error string.
 */
#include "wj2/worksheet_reader.h"

#include <charconv>
#include <cstdio>

#include "wj2/little_endian.h"
#include "wj2/record_source.h"
#include "wj2/worksheet_format.h"

namespace {

const unsigned char* bytes_of(const std::string& data) { return reinterpret_cast<const unsigned char*>(data.data()); }

// The mask keeps the text to two digits, which with the terminator fill the three chars. It also
// lets describe_record pass a whole 16-bit type to get its low byte.
std::string hex_byte(unsigned value) {
  char text[3];
  std::snprintf(text, sizeof text, "%02x", value & 0xFFu);
  return text;
}

// " 00 1f ...": every byte of data.
std::string hex_bytes(const std::string& data) {
  std::string text;
  for (unsigned char byte : data) {
    text += ' ';  // two appends: " " + string trips a false -Wrestrict of g++ 12 at -O3
    text += hex_byte(byte);
  }
  return text;
}

std::string number_text(double value) {
  char text[32];
  // to_chars gives the shortest text that reads back as the same double and writes no terminator,
  // so the string is built from the end it returns.
  auto [end, error] = std::to_chars(text, text + sizeof text, value);
  return error == std::errc() ? std::string(text, end) : "?";
}

// A LABEL varies in length and gets 0 here; decode_cell sends it to decode_label before asking.
size_t expected_cell_size(uint16_t type) {
  switch (type) {
    case wj2::kBlank: return wj2::kBlankSize;
    case wj2::kInteger: return wj2::kIntegerSize;
    case wj2::kNumber: return wj2::kNumberSize;
    default: return 0;
  }
}

// The LABEL-specific checks: prefix, text, terminator, extra zero byte.
bool decode_label(const std::string& data, DecodedCell& cell, std::string& error) {
  // This test must come first: the next one reads the last two bytes, which an empty or one-byte
  // string does not have.
  if (data.size() < wj2::kLabelExtraSize) return error = "LABEL shorter than 8 bytes", false;
  if (data.back() != '\0' || data[data.size() - 2] != '\0')
    return error = "LABEL lacks its terminator and extra zero byte", false;
  cell.kind = CellKind::Label;
  cell.prefix = data[wj2::kCellValue];
  // The text starts at offset 6 and is 8 bytes shorter than the data. With 12 data bytes it takes
  // offsets 6 to 9, the terminator is at 10 and the extra zero byte at 11.
  cell.text = data.substr(wj2::kCellValue + 1, data.size() - wj2::kLabelExtraSize);
  if (cell.text.find('\0') != std::string::npos) return error = "LABEL text holds a zero byte", false;
  return true;
}

// Every record of source, up to the first fault.
bool read_all(RecordSource& source, std::vector<WorksheetRecord>& records, std::string& error) {
  records.clear();
  WorksheetRecord record;
  for (;;) {
    switch (source.next(record, error)) {
      case RecordSource::Next::Record: records.push_back(record); break;
      // The reason is cleared on success, so an old text in the caller's string is not taken for a
      // fault.
      case RecordSource::Next::End: return error.clear(), true;
      case RecordSource::Next::Fault: return false;
    }
  }
}

}  // namespace

bool read_records(std::string_view bytes, std::vector<WorksheetRecord>& records, std::string& error) {
  records.clear();
  // Answered before fmemopen, which may refuse a size of zero; an empty input is thus reported as
  // lacking its EOF record.
  if (bytes.empty()) return error = "no EOF record at the end", false;
  // The const_cast only satisfies the signature: a stream opened with "rb" does not write to the
  // bytes.
  std::FILE* stream = fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "rb");
  if (!stream) return error = "cannot read the bytes", false;
  WorksheetFileRecords source;
  source.adopt(stream);
  return read_all(source, records, error);
}

bool read_worksheet_file(const std::string& path, std::vector<WorksheetRecord>& records, std::string& error) {
  records.clear();
  WorksheetFileRecords source;
  return source.open(path, error) && read_all(source, records, error);
}

bool is_cell_record(uint16_t type) {
  return type == wj2::kBlank || type == wj2::kInteger || type == wj2::kNumber || type == wj2::kLabel;
}

bool decode_cell(const WorksheetRecord& record, DecodedCell& cell, std::string& error) {
  // Clears what an earlier call left. After a failure the cell may be partly filled, so callers
  // must look at the result first.
  cell = DecodedCell{};
  if (!is_cell_record(record.type)) return error = "not a cell record", false;
  const std::string& data = record.data;
  if (record.type == wj2::kLabel) {
    if (!decode_label(data, cell, error)) return false;
  } else {
    if (data.size() != expected_cell_size(record.type)) return error = "cell of the wrong length", false;
    if (data.back() != '\0') return error = "cell lacks its extra zero byte", false;
    const unsigned char* value = bytes_of(data) + wj2::kCellValue;
    cell.kind = record.type == wj2::kBlank ? CellKind::Blank
                : record.type == wj2::kInteger ? CellKind::Integer : CellKind::Number;
    // The cast brings the sign back: bytes FE FF are read as 65534 and become -2.
    if (cell.kind == CellKind::Integer) cell.value = static_cast<int16_t>(Get16(value));
    if (cell.kind == CellKind::Number) cell.value = GetDouble(value);
  }
  cell.format = bytes_of(data)[wj2::kCellFormat];
  cell.column = Get16(bytes_of(data) + wj2::kCellColumn);
  cell.row = Get16(bytes_of(data) + wj2::kCellRow);
  // Column and row are unsigned, so one upper bound each is enough; a stored FFFF is 65535 and
  // fails here.
  if (cell.column >= wj2::kColumns || cell.row >= wj2::kRows) return error = "cell outside the sheet", false;
  error.clear();
  return true;
}

std::string describe_cell(const DecodedCell& cell) {
  std::string place = cell_address(cell.column, cell.row) + " " + hex_byte(cell.format);
  switch (cell.kind) {
    case CellKind::Blank: return "BLANK " + place;
    case CellKind::Integer: return "INTEGER " + place + " " + number_text(cell.value);
    case CellKind::Number: return "NUMBER " + place + " " + number_text(cell.value);
    case CellKind::Label: return "LABEL " + place + " " + cell.prefix + cell.text;
    case CellKind::None: break;
  }
  return "NONE";
}

std::string describe_record(const WorksheetRecord& record) {
  const unsigned char* data = bytes_of(record.data);
  size_t size = record.data.size();
  if (is_cell_record(record.type)) {
    DecodedCell cell;
    std::string error;
    return decode_cell(record, cell, error) ? describe_cell(cell) : "BAD " + error;
  }
  // The high byte is printed first, so data bytes 01 06 give "BOF 0601".
  if (record.type == wj2::kBof && size == wj2::kBofSize) return "BOF " + hex_byte(data[1]) + hex_byte(data[0]);
  if (record.type == wj2::kEof && size == 0) return "EOF";
  if (record.type == wj2::kRange && size == wj2::kRangeSize)
    return "RANGE " + std::to_string(Get16(data)) + " " + std::to_string(Get16(data + 2)) + " " +
           std::to_string(Get16(data + 4)) + " " + std::to_string(Get16(data + 6));
  // A column number past the sheet fails this condition and gets the general RECORD line, so
  // column_letters sees only 0 to 255.
  if (record.type == wj2::kColumnWidth && size == wj2::kColumnWidthSize && Get16(data) < wj2::kColumns)
    return "COLW1 " + column_letters(Get16(data)) + " " + std::to_string(data[2]);
  if (record.type == wj2::kWindow1 && size == wj2::kWindow1Size) return "WINDOW1" + hex_bytes(record.data);
  // Also reached by known types whose length is not the expected one, so a damaged record still
  // gets a line.
  return "RECORD " + hex_byte(record.type >> 8) + hex_byte(record.type) + " len " + std::to_string(size);
}
