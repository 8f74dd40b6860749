/*
 * Finds out how an input frames its records and gathers the sample the layout guess works on. When
 * no length was given, guess_dump_shape runs first and sets the format that read_guess_sample
 * branches on. Fixed-length records are fetched in one read at a computed offset, after the dump
 * has tested and read its own record; framed records are walked from the first one, as their
 * places are not known beforehand, and that walk also fills the work buffer and the request's
 * length.
 */
#include "tools/record_guess.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "guess/record_shape.h"
#include "platform/binary_file.h"
#include "platform/console.h"
#include "run/framed_input.h"
#include "tools/sample_record.h"

namespace {

// The first bytes of the input that its shape is guessed from.
constexpr size_t kShapeBytes = size_t{4} << 20;

void say_no_input(const DumpRequest& request) {
  SAY("エラー：ファイル[ %s ]がありません\n", request.inputName.c_str());
}

void say_shape(const RecordShape& shape) {
  switch (shape.format) {
    case RecordFormat::Fixed: SAY("固定長 %zu バイトのレコードのようです\n", shape.length); break;
    case RecordFormat::Variable:
      SAY("レコード記述子 (RDW) つきの可変長レコード (RECFM=V、最長 %zu バイト) のようです\n", shape.length);
      break;
    case RecordFormat::VariableBlocked:
      SAY("ブロック記述子 (BDW) つきの可変長レコード (RECFM=VB、最長 %zu バイト) のようです\n", shape.length);
      break;
    case RecordFormat::Lines: SAY("改行で区切られた行 (RECFM=L、最長 %zu バイト) のようです\n", shape.length); break;
  }
}

// The records from first to last (from 1) of a fixed-length input.
bool read_fixed_records(BinaryFile& file, size_t length, int64_t first, int64_t last, RecordSample& sample) {
  std::string bytes(static_cast<size_t>(last - first + 1) * length, '\0');
  // Record 11 of 80 bytes starts at offset 800. A read that falls short adds nothing to the
  // sample.
  if (!file.seek((first - 1) * static_cast<int64_t>(length)) ||
      file.read(bytes.data(), bytes.size()) != static_cast<long>(bytes.size()))
    return false;
  for (size_t at = 0; at < bytes.size(); at += length) sample.records.push_back(bytes.substr(at, length));
  return true;
}

// Up to kGuessedRecords records of a fixed-length input, the wanted one
// among the middle. The dump has read and tested the wanted one already.
int read_fixed_sample(const DumpRequest& request, DumpGuess& guess) {
  BinaryFile file = BinaryFile::open_read(request.inputName);
  auto length = static_cast<size_t>(request.recordLength);
  // The division drops a partial record at the end. A file that did not open counts as 0 records
  // and ends in the read error below.
  int64_t total = file.is_open() ? file.length() / request.recordLength : 0;
  const auto most = static_cast<int64_t>(kGuessedRecords);
  int64_t first = std::max<int64_t>(1, request.recordNumber - most / 2);
  int64_t last = std::min(total, first + most - 1);
  // Near the end of the file the window slides back to stay full: for record 1000 of 1050, first
  // goes from 850 to 751 and last is 1050, which is 300 records. In a file of fewer than 300 the
  // result is held at 1.
  first = std::max<int64_t>(1, std::min(first, last - most + 1));
  if (total > 0 && read_fixed_records(file, length, first, last, guess.sample)) return 0;
  SAY("エラー：ファイルの読み込みに失敗しました\n");
  return -1;
}

// Keeps a framed record in the sample (cut to a ruler's width) and, when it
// is the wanted one, in the buffer as the dump's record.
bool keep_framed(const FramedRecord& record, int64_t number, DumpRequest& request, DumpGuess& guess,
                 WorkBuffer& buffer) {
  size_t kept = std::min(record.length, static_cast<size_t>(kMaxSkeletonRecord));
  guess.sample.records.emplace_back(reinterpret_cast<const char*>(record.data), kept);
  if (number != request.recordNumber) return true;
  // The length is held at INT32_MAX before the cast, so that a huge record cannot turn negative or
  // wrap to a small length that passes the check.
  request.recordLength = static_cast<int32_t>(std::min<size_t>(record.length, INT32_MAX));
  // Must come before the copy: it refuses an empty record and one longer than kMaxSkeletonRecord,
  // which the work buffer is known to hold. Neighbouring records are not tested, just cut.
  if (!check_record_length(request.recordLength)) return false;
  std::memcpy(buffer.data(), record.data, record.length);
  return true;
}

// The records of a framed input up to kGuessedRecords / 2 past the wanted one.
int read_framed_sample(DumpRequest& request, DumpGuess& guess, WorkBuffer& buffer) {
  if (!check_record_number(request.recordNumber)) return -1;
  FramedInput input;
  if (!input.open(request.inputName, guess.format)) {
    say_no_input(request);
    return -1;
  }
  const auto half = static_cast<int64_t>(kGuessedRecords / 2);
  // With half at 150, record 1000 gives 850 to 1149, and record 1 gives 1 to 150.
  int64_t number = 0, first = std::max<int64_t>(1, request.recordNumber - half), last = request.recordNumber + half - 1;
  FramedRecord record;
  while (number < last && input.stop() != FramedNext::End && input.stop() != FramedNext::Fault) {
    input.next_block();
    while (number < last && input.next_record(record)) {
      if (++number >= first && !keep_framed(record, number, request, guess, buffer)) return -1;
    }
  }
  // An end or a framing fault past the wanted record just leaves a smaller sample; before it, the
  // dump has no record to show.
  if (number >= request.recordNumber) return 0;
  SAY("指定されたレコード域がファイルの長さを越えています\n");
  return -1;
}

}  // namespace

int guess_dump_shape(DumpRequest& request, DumpGuess& guess) {
  BinaryFile file = BinaryFile::open_read(request.inputName);
  if (!file.is_open() || is_directory(request.inputName)) {
    say_no_input(request);
    return -1;
  }
  int64_t size = file.length();
  std::string bytes(static_cast<size_t>(std::min<int64_t>(size, static_cast<int64_t>(kShapeBytes))), '\0');
  if (file.read(bytes.data(), bytes.size()) != static_cast<long>(bytes.size())) {
    SAY("エラー：ファイルの読み込みに失敗しました\n");
    return -1;
  }
  // The whole file's size goes along because bytes may hold just its first part.
  RecordShape shape = guess_record_shape(bytes, static_cast<uint64_t>(size));
  if (shape.length == 0) {
    SAY("エラー：レコード長を推定できません  レコード長を指定してください\n");
    return -1;
  }
  say_shape(shape);
  guess.format = shape.format;
  // For a framed input the length stays 0 here; keep_framed sets it when it meets the wanted
  // record.
  if (shape.format == RecordFormat::Fixed) request.recordLength = static_cast<int32_t>(shape.length);
  return 0;
}

int read_guess_sample(DumpRequest& request, DumpGuess& guess, WorkBuffer& buffer) {
  if (guess.format == RecordFormat::Fixed) return read_fixed_sample(request, guess);
  return read_framed_sample(request, guess, buffer);
}
