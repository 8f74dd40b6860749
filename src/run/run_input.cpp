#include "run/run_input.h"

#include "platform/console.h"

namespace {

void say_framing_fault(const FramingFault& fault) {
  SAY("\n\n入力データのレコードの区切りが正しくありません：%s（レコード %lld、オフセット %lld）\n", fault.what,
      static_cast<long long>(fault.recordNumber), static_cast<long long>(fault.offset));
}

}  // namespace

// A read error is no fault of the data: the run is given up.
LoopEnd FixedRecords::end() const {
  if (input.ended_cleanly()) return LoopEnd::Finished;
  if (input.read_failed()) {
    say_read_error(path, input.read_error());
    return LoopEnd::Aborted;
  }
  say_short_record(input, recordLength);
  auto length = static_cast<long>(recordLength);
  say_framing_hint(fixed_framing_hint(input.head(), length, lineEndField), length);
  return LoopEnd::Failed;
}

LoopEnd VaryingRecords::end() const {
  if (input.read_failed()) {
    say_read_error(path, input.read_error());
    return LoopEnd::Aborted;
  }
  if (input.stop() != FramedNext::Fault) return LoopEnd::Finished;
  say_framing_fault(input.fault());
  say_framing_hint(varying_framing_hint(input.head(), format), 0);
  return LoopEnd::Aborted;
}

bool reads_line_ends(const ConversionDefinition& definition) {
  const FieldLayout& main = definition.layouts[0];
  if (definition.layoutCount == 0 || main.fieldCount == 0) return false;
  const FieldSpec& last = main.fields[static_cast<size_t>(main.fieldCount - 1)];
  return last.typeLetter == 'S' && last.length <= 2;
}

bool RunInput::open(const char* path, const ConversionDefinition& definition) {
  path_ = path;
  format_ = definition.recordFormat;
  recordLength_ = static_cast<size_t>(definition.recordLength);
  lineEndField_ = reads_line_ends(definition);
  return framed() ? framed_.open(path, format_) : fixed_.open(path, recordLength_);
}

void RunInput::close() {
  if (framed()) {
    framed_.close();
  } else {
    fixed_.close();
  }
}

FramingHint RunInput::framing_hint() const {
  if (framed()) return varying_framing_hint(framed_.head(), format_);
  return fixed_framing_hint(fixed_.head(), static_cast<long>(recordLength_), lineEndField_);
}
