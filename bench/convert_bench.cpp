// Field reading alone, per field type, in fields per second (W3); and a
// number field's cell both ways: the "%f" text of its double written and
// read back, and the cell of its reader's value.
#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <random>
#include <vector>

#include "convert/field_value.h"
#include "convert/number_text.h"
#include "sheet/cell_decision.h"

namespace {

constexpr size_t kSamples = 256;  // distinct fields, so that no branch is learnt by heart

struct FieldSample {
  std::array<char, kFieldBufferSize> bytes{};
};

// Fields of a type as a mainframe extract holds them: digits and signs for
// numbers, letters and kana for EBCDIC, kanji for JEF.
std::vector<FieldSample> make_samples(char type, int length) {
  std::mt19937 random(42);  // 32-bit results
  std::vector<FieldSample> samples(kSamples);
  for (FieldSample& sample : samples) {
    for (int i = 0; i < length; ++i) {
      auto r = static_cast<unsigned>(random());
      char& byte = sample.bytes[size_t(i)];
      switch (type) {
        case 'E': byte = static_cast<char>(0xC1 + r % 9); break;
        case 'J': byte = static_cast<char>(0xB0 + r % 0x20); break;
        case 'K': byte = static_cast<char>('A' + r % 26); break;
        case 'N': byte = static_cast<char>(i == 0 ? ' ' : '0' + r % 10); break;
        case 'Z': byte = static_cast<char>(0xF0 + r % 10); break;
        case 'P': byte = static_cast<char>((r % 10) << 4 | (r / 10) % 10); break;
      }
    }
    if (type == 'Z') sample.bytes[size_t(length - 1)] = static_cast<char>(0xD0 + random() % 10);
    if (type == 'P') sample.bytes[size_t(length - 1)] = static_cast<char>((random() % 10) << 4 | 0x0C);
  }
  return samples;
}

// Runs body(type, buffer, length) once an iteration over fresh copies of
// the samples; state.range(0) is the type letter, range(1) the length.
template <typename Body>
void run_over_samples(benchmark::State& state, Body body) {
  char type = static_cast<char>(state.range(0));
  int length = static_cast<int>(state.range(1));
  std::vector<FieldSample> samples = make_samples(type, length);
  char buffer[kFieldBufferSize];
  size_t next = 0;
  for (auto _ : state) {
    std::memcpy(buffer, samples[next].bytes.data(), size_t(length));
    next = (next + 1) % kSamples;
    body(type, buffer, length);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

// read_field alone: the field's value, as every field of a run is read.
void BM_Convert(benchmark::State& state) {
  GaijiTable gaiji;
  const TextTables tables{gaiji};
  char type = static_cast<char>(state.range(0));
  uint8_t decimals = is_number_type(type) ? 2 : kNoDecimals;
  char room[kFieldRoomSize];
  run_over_samples(state, [&](char fieldType, char* buffer, int length) {
    FieldValue value;
    read_field(fieldType, reinterpret_cast<const unsigned char*>(buffer), length, decimals, tables, room, value);
    benchmark::DoNotOptimize(value);
    benchmark::ClobberMemory();
  });
  state.SetLabel(std::string(1, type) + "(" + std::to_string(state.range(1)) + ") fields");
}

// The double of a number field, as the general way of its reader adds it up.
double plain_value(char type, char* buffer, int length) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(buffer);
  if (type == 'Z') return zoned_value(bytes, length, 2);
  if (type == 'P') return packed_value(bytes, length, 2);
  buffer[length] = '\0';
  return jis_number_value(buffer, 2);
}

// The cell of a number field through the "%f" text of its double, written
// and read back: the plain reading the readers must equal.
void BM_NumberCellFromText(benchmark::State& state) {
  CellSettings settings;
  run_over_samples(state, [&](char type, char* buffer, int length) {
    write_fixed_text(plain_value(type, buffer, length), buffer, kFieldBufferSize);
    Cell cell;
    decide_number_cell(buffer, 2, 'F', settings, cell);
    benchmark::DoNotOptimize(cell);
  });
}

// The same cell as the run decides it: read_field, then decide_value_cell.
void BM_NumberCellFromValue(benchmark::State& state) {
  GaijiTable gaiji;
  const TextTables tables{gaiji};
  CellSettings settings;
  char room[kFieldRoomSize];
  run_over_samples(state, [&](char type, char* buffer, int length) {
    FieldValue value;
    read_field(type, reinterpret_cast<const unsigned char*>(buffer), length, 2, tables, room, value);
    Cell cell;
    decide_value_cell(value, 'F', 2, settings, cell);
    benchmark::DoNotOptimize(cell);
  });
}

void field_types(benchmark::internal::Benchmark* bench) {
  for (char type : {'E', 'J', 'K', 'N', 'Z', 'P'}) bench->Args({type, type == 'P' ? 5 : 9});
  bench->Args({'E', 40})->Args({'J', 40})->Args({'Z', 18})->Args({'P', 10});
}

void number_types(benchmark::internal::Benchmark* bench) {
  bench->Args({'N', 9})->Args({'Z', 9})->Args({'P', 5})->Args({'Z', 18});
}

}  // namespace

BENCHMARK(BM_Convert)->Apply(field_types);
BENCHMARK(BM_NumberCellFromText)->Apply(number_types);
BENCHMARK(BM_NumberCellFromValue)->Apply(number_types);
