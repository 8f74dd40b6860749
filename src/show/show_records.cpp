#include "show/show_records.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "convert/host_code_page.h"
#include "definition/definition_hints.h"
#include "platform/binary_file.h"
#include "platform/console.h"
#include "run/framed_input.h"
#include "run/framing_hints.h"
#include "run/header_values.h"
#include "run/record_hints.h"
#include "run/record_input.h"
#include "run/record_rules.h"
#include "run/row_assembly.h"
#include "run/unprocessed_file.h"
#include "show/captured_row.h"
#include "show/record_table.h"

namespace {

// What a show holds while it reads the records.
struct Show {
  Show(const ShowRequest& showRequest, ConversionDefinition& showDefinition, const GaijiTable& gaiji,
       WorkBuffer& workBuffer)
      : request(showRequest), definition(showDefinition), gaijiTable(gaiji), buffer(workBuffer) {}

  const ShowRequest& request;
  ConversionDefinition& definition;
  const GaijiTable& gaijiTable;
  WorkBuffer& buffer;
  HostCodePage codePage{};
  RulePlan plan{};
  int64_t line = 1;     // the run's line counter
  int64_t number = 0;   // records read
  size_t inBuffer = 0;  // bytes of the last record copied into the buffer
  std::string unprocessedName;
  CapturedRow row{};
  std::vector<NotedCell> flaws;
  RunWarnings warnings{};
  HeaderValues headers{};  // the HEAD1 and HEAD2 values captured so far
  RuleCounts counts{};     // what the LINE1 and LINE2 rules may still convert
  FramingSetup framing{};
  SampledRecords sample{};  // the first records of the main layout, as a conversion keeps them
};

// Inclusive: first 5 and count 3 give 7, and the read loops take no further record once number is
// 7.
int64_t last_wanted(const Show& show) { return show.request.first + show.request.count - 1; }

const HostCodePage* code_page(const Show& show) { return show.definition.codePage.empty() ? nullptr : &show.codePage; }

// The record's row, written as a conversion writes it, into the captured row.
int write_captured_row(Show& show, const RecordDecision& decision, long recordLength) {
  show.row.clear();
  show.flaws.clear();
  SheetCursor cursor{};
  CellOutput cells{show.row, cursor, show.definition};
  RowContext rows{show.definition, show.gaijiTable, cells,          cursor,
                  code_page(show), recordLength,    &show.warnings, &show.headers};
  rows.recordNumber = show.number;
  return write_row(show.buffer, decision.layoutIndex, decision.withHeaders, rows);
}

// A record to convert goes into the work buffer as the run puts it there:
// the bytes past it read as 0.
void copy_to_buffer(Show& show, const unsigned char* bytes, size_t length) {
  size_t copied = std::min(length, kRecordClearSize);
  std::memcpy(show.buffer.data(), bytes, copied);
  // Clears just what a longer record left behind: after 120 bytes, a record of 100 has bytes 100
  // to 119 set to 0. This relies on everything from inBuffer up to kRecordClearSize being 0
  // already, which show_records sets up and each call keeps.
  if (show.inBuffer > copied) std::memset(show.buffer.data() + copied, 0, show.inBuffer - copied);
  show.inBuffer = copied;
}

// One record through the run's rules, then shown when it is one asked for.
// Past those, a record only goes through the rules while the sample of the
// hints is not full; then the input's framing is all that is read.
int take_record(Show& show, const unsigned char* bytes, size_t length, bool varying) {
  ++show.number;
  bool past = show.number > last_wanted(show);
  if (past && show.sample.full()) return 0;
  const RecordView record(bytes, std::min(length, kRecordClearSize));
  if (show.plan.pageRules) show.line = page_line(record, show.line, show.definition);
  const TextTables tables{show.gaijiTable, code_page(show)};
  if (!past && show.plan.headerItems && show.headers.capture(record, show.line, show.definition, tables) < 0) return -1;
  RecordDecision decision = decide_record(record, show.line++, show.definition, show.plan, show.counts);
  if (decision.disposition == RecordDisposition::Convert) show.sample.keep(bytes, length, show.number);
  if (past || show.number < show.request.first) return 0;
  bool converted = decision.disposition != RecordDisposition::Skip;
  if (converted) {
    copy_to_buffer(show, bytes, length);
    if (write_captured_row(show, decision, varying ? static_cast<long>(length) : kWholeRecord) < 0) return -1;
  }
  ShownRecord shown{show.number, bytes, length, varying, decision, &show.row, &show.flaws};
  say_shown_record(shown, show.definition, show.unprocessedName);
  return 0;
}

void say_no_input(const Show& show) { SAY("入力ファイル[ %s ]がありません\n", show.request.input); }

// After the records, when the input ended cleanly and held those asked
// for: the hints a conversion of them gives; under --strict a hint fails
// the show. 0, or -1 after the message.
int say_hints(const Show& show, const InputHead& head) {
  if (show.number < show.request.first) return 0;  // the caller tells of the missing record
  int lines = say_framing_hint(framing_hint(head, show.framing), show.framing);
  lines += say_record_hints(show.sample, show.definition);
  lines += say_definition_hints(show.definition, show.request.parameter);
  if (!show.request.strict || lines == 0) return 0;
  SAY("\nエラー：警告があるため、変換を失敗とします（--strict）\n");
  return -1;
}

int show_fixed(Show& show) {
  RecordInput input;
  auto recordLength = static_cast<size_t>(show.definition.recordLength);
  if (is_directory(show.request.input) || !input.open(show.request.input, recordLength, show.definition.frame)) {
    say_no_input(show);
    return -1;
  }
  RecordView record;
  while (input.next_block()) {
    while (input.next_record(record)) {
      const unsigned char* bytes = record.bytes + show.definition.frame.before;  // past the frame's bytes
      if (take_record(show, bytes, recordLength, false) < 0) return -1;
    }
  }
  if (input.ended_cleanly()) return say_hints(show, input.head());
  if (input.read_failed()) {
    say_read_error(show.request.input, input.read_error());
    return -1;
  }
  // The hints a conversion gives after a record cut short.
  say_short_record(input, recordLength);
  say_framing_hint(framing_hint(input.head(), show.framing), show.framing);
  say_definition_hints(show.definition, show.request.parameter);
  return -1;
}

int show_framed(Show& show) {
  FramedInput input;
  const ConversionDefinition& definition = show.definition;
  if (is_directory(show.request.input) || !input.open(show.request.input, definition.recordFormat, definition.frame)) {
    say_no_input(show);
    return -1;
  }
  FramedRecord record;
  while (input.stop() != FramedNext::End && input.stop() != FramedNext::Fault) {
    input.next_block();
    if (input.read_failed()) {
      say_read_error(show.request.input, input.read_error());
      return -1;
    }
    while (input.next_record(record)) {
      if (take_record(show, record.data, record.length, true) < 0) return -1;
    }
  }
  if (input.stop() != FramedNext::Fault) return say_hints(show, input.head());
  const FramingFault& fault = input.fault();
  SAY("入力データのレコードの区切りが正しくありません：%s（レコード %lld、オフセット %lld）\n", fault.what,
      static_cast<long long>(fault.recordNumber), static_cast<long long>(fault.offset));
  say_framing_hint(framing_hint(input.head(), show.framing), show.framing);  // as a conversion gives it
  return -1;
}

// A whole decimal number of 1 or more, and nothing else.
bool take_count(const char* argument, int64_t& value) {
  char* end = nullptr;
  errno = 0;
  long long number = std::strtoll(argument, &end, 10);
  // strtoll alone would take leading blanks and a sign, so the first character must be a digit,
  // which also refuses an empty argument. The end test refuses 12x, and errno, cleared above, a
  // number too large for the type.
  if (std::isdigit(static_cast<unsigned char>(argument[0])) && *end == '\0' && errno == 0 && number >= 1) {
    value = number;
    return true;
  }
  SAY("エラー：--show のレコード番号と件数は 1 以上の数で指定してください  [ %s ]\n", argument);
  return false;
}

}  // namespace

bool take_show_arguments(int count, char** arguments, ShowRequest& request) {
  // Read without a test of count, so the caller must pass at least one argument. The request keeps
  // the pointer, not a copy; numbers not given leave the request's defaults.
  request.input = arguments[0];
  if (count >= 2 && !take_count(arguments[1], request.first)) return false;
  return count < 3 || take_count(arguments[2], request.count);
}

int show_records(const ShowRequest& request, ConversionDefinition& definition, const GaijiTable& gaijiTable,
                 WorkBuffer& buffer) {
  Show show(request, definition, gaijiTable, buffer);
  if (!definition.codePage.empty() && !load_host_code_page(definition.codePage, show.codePage)) {
    SAY("エラー：コードページ[ %s ]を変換できません\n", definition.codePage.c_str());
    return -1;
  }
  if (!definition.unprocessedDir.empty())
    show.unprocessedName = unprocessed_file_name(definition.unprocessedDir, request.input);
  show.plan = plan_rules(definition);
  show.framing = framing_setup(definition);
  show.headers = HeaderValues(definition);
  show.counts = RuleCounts(definition);
  show.warnings.keep_cells(&show.flaws);
  std::memset(buffer.data(), 0, kRecordClearSize);
  int result = definition.recordFormat == RecordFormat::Fixed ? show_fixed(show) : show_framed(show);
  if (result == 0 && show.number < request.first) {
    SAY("エラー：レコード %lld がありません  (入力のレコードは %lld 件です)\n", static_cast<long long>(request.first),
        static_cast<long long>(show.number));
    return -1;
  }
  return result;
}
