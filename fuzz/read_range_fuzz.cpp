// Existing worksheets of arbitrary bytes: the append walk, the final RANGE
// rewrite and the strict reader take any file without a crash or an
// overrun. A walk that succeeds leaves the file over its EOF record, and its
// records reach that EOF (only such a file is appended to); the rewrite
// changes nothing but the end fields of one RANGE record.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/binary_file.h"
#include "wj2/output_open.h"
#include "wj2/range_rewrite.h"
#include "wj2/worksheet_reader.h"

namespace {

std::string read_back(const std::string& path) {
  std::string bytes;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return bytes;
  char chunk[4096];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.append(chunk, got);
  std::fclose(file);
  return bytes;
}

// The records from the start, walked plainly: they follow one another up to
// an EOF record that is the file's last 4 bytes, and no EOF comes before.
bool chain_reaches_the_eof(const uint8_t* data, size_t size) {
  size_t at = 0;
  while (at + 4 <= size) {
    unsigned type = data[at] | data[at + 1] << 8;
    unsigned length = data[at + 2] | data[at + 3] << 8;
    if (type == 1) return length == 0 && at + 4 == size;
    at += 4 + length;
  }
  return false;
}

void check_append_walk(const std::string& path, const uint8_t* data, size_t size, WorkBuffer& buffer) {
  BinaryFile file = BinaryFile::open_read_write(path);
  fuzz::require(file.is_open(), "the scratch file opens");
  SheetCursor cursor;
  if (read_range(file, path.c_str(), buffer, cursor) != 0) return;
  fuzz::require(size >= 4 && file.tell() == static_cast<int64_t>(size) - 4, "positioned over the old EOF");
  fuzz::require(chain_reaches_the_eof(data, size), "appends only to a file whose records reach its EOF");
}

void check_rewrite(const std::string& path, const uint8_t* data, size_t size, WorkBuffer& buffer) {
  BinaryFile file = BinaryFile::open_read_write(path);
  fuzz::require(file.is_open(), "the scratch file opens");
  int rewritten = rewrite_range(file, path.c_str(), buffer, 77, 4321);
  fuzz::require(file.close(), "the scratch file closes");
  if (rewritten != 0) return;
  std::string after = read_back(path);
  fuzz::require(after.size() == size, "the rewrite keeps the file's length");
  int changed = 0;
  for (size_t i = 0; i < size; ++i) changed += after[i] != static_cast<char>(data[i]);
  fuzz::require(changed <= 4, "the rewrite changes only the end fields");
}

void check_strict_reader(const uint8_t* data, size_t size) {
  std::vector<WorksheetRecord> records;
  std::string error;
  read_records(std::string_view(reinterpret_cast<const char*>(data), size), records, error);
  for (const WorksheetRecord& record : records) {
    describe_record(record);
    DecodedCell cell;
    if (is_cell_record(record.type)) decode_cell(record, cell, error);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::silence_console();
  static const fuzz::ScratchFile file("sheet.wj2");
  static auto buffer = std::make_unique<WorkBuffer>();
  if (!file.write(data, size)) return 0;
  check_append_walk(file.path(), data, size, *buffer);
  check_rewrite(file.path(), data, size, *buffer);
  check_strict_reader(data, size);
  return 0;
}
