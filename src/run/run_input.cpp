/*
 * Sends open, close and the framing hint to the fixed or the framed reader, as the framing set in
 * open() decides, and turns how a reader stopped into a LoopEnd.
 */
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
  // With a clean end and a read error ruled out, a record cut short remains.
  say_short_record(input, recordLength);
  say_framing_hint(framing_hint(input.head(), framing), framing);
  return LoopEnd::Failed;
}

LoopEnd VaryingRecords::end() const {
  if (input.read_failed()) {
    say_read_error(path, input.read_error());
    return LoopEnd::Aborted;
  }
  if (input.stop() != FramedNext::Fault) return LoopEnd::Finished;
  say_framing_fault(input.fault());
  say_framing_hint(framing_hint(input.head(), framing), framing);
  return LoopEnd::Aborted;
}

bool RunInput::open(const char* path, const ConversionDefinition& definition) {
  // Only the pointer is kept, so the caller's string must outlive walk().
  path_ = path;
  // Must come before framed() below, which reads framing_ to choose the reader.
  framing_ = framing_setup(definition);
  recordLength_ = static_cast<size_t>(definition.recordLength);
  return framed() ? framed_.open(path, framing_.format, framing_.frame)
                  : fixed_.open(path, recordLength_, framing_.frame);
}

void RunInput::close() {
  if (framed()) {
    framed_.close();
  } else {
    fixed_.close();
  }
}

FramingHint RunInput::framing_hint() const {
  // The :: reaches the free function, which this member's name would otherwise hide.
  return ::framing_hint(framed() ? framed_.head() : fixed_.head(), framing_);
}
