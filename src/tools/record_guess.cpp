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

// The records of a fixed-length input that the guess reads, across the
// whole file. The dump has read and tested the wanted one already.
int read_fixed_sample(const DumpRequest& request, DumpGuess& guess) {
  BinaryFile file = BinaryFile::open_read(request.inputName);
  auto length = static_cast<size_t>(request.recordLength);
  RecordSample& sample = guess.sample;
  sample.total = file.is_open() ? file.length() / request.recordLength : 0;
  sample.numbers = sample_record_numbers(sample.total, kGuessedRecords);
  std::string record(length, '\0');
  for (int64_t number : sample.numbers) {
    if (!file.seek((number - 1) * static_cast<int64_t>(length)) ||
        file.read(record.data(), length) != static_cast<long>(length)) {
      SAY("エラー：ファイルの読み込みに失敗しました\n");
      return -1;
    }
    sample.records.push_back(record);
  }
  return sample.total > 0 ? 0 : -1;
}

// Calls take(record, number) for every record of a framed input, from the
// first; false when the input cannot be opened (after a message) or take
// says stop.
template <typename Take>
bool each_framed_record(const DumpRequest& request, RecordFormat format, Take take) {
  FramedInput input;
  if (!input.open(request.inputName, format)) {
    say_no_input(request);
    return false;
  }
  int64_t number = 0;
  FramedRecord record;
  while (input.stop() != FramedNext::End && input.stop() != FramedNext::Fault) {
    input.next_block();
    while (input.next_record(record)) {
      if (!take(record, ++number)) return false;
    }
  }
  return true;
}

// Keeps the wanted record in the buffer as the dump's record.
bool keep_wanted(const FramedRecord& record, DumpRequest& request, WorkBuffer& buffer) {
  request.recordLength = static_cast<int32_t>(std::min<size_t>(record.length, INT32_MAX));
  if (!check_record_length(request.recordLength)) return false;
  std::memcpy(buffer.data(), record.data, record.length);
  return true;
}

// The records of a framed input that the guess reads, across the whole
// file: a first pass counts them (and keeps the wanted one), a second
// keeps those of the sample, each cut to a ruler's width.
int read_framed_sample(DumpRequest& request, DumpGuess& guess, WorkBuffer& buffer) {
  if (!check_record_number(request.recordNumber)) return -1;
  RecordSample& sample = guess.sample;
  bool kept = true;
  auto count = [&](const FramedRecord& record, int64_t number) {
    sample.total = number;
    if (number == request.recordNumber) kept = keep_wanted(record, request, buffer);
    return kept;
  };
  if (!each_framed_record(request, guess.format, count)) return -1;
  if (sample.total < request.recordNumber) {
    SAY("指定されたレコード域がファイルの長さを越えています\n");
    return -1;
  }
  sample.numbers = sample_record_numbers(sample.total, kGuessedRecords);
  size_t next = 0;
  auto keep = [&](const FramedRecord& record, int64_t number) {
    if (next >= sample.numbers.size()) return false;
    if (number != sample.numbers[next]) return true;
    ++next;
    size_t width = std::min(record.length, static_cast<size_t>(kMaxSkeletonRecord));
    sample.records.emplace_back(reinterpret_cast<const char*>(record.data), width);
    return true;
  };
  if (each_framed_record(request, guess.format, keep) || next == sample.numbers.size()) return 0;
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
