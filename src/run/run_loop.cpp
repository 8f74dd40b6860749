#include "run/run_loop.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include "convert/host_code_page.h"
#include "definition/definition_hints.h"
#include "platform/ascii.h"
#include "platform/binary_file.h"
#include "platform/console.h"
#include "platform/held_directory.h"
#include "platform/interrupt_cleanup.h"
#include "platform/path.h"
#include "platform/standard_stream.h"
#include "run/framing_hints.h"
#include "run/key_use.h"
#include "run/output_area.h"
#include "run/output_choice.h"
#include "run/progress_bar.h"
#include "run/record_rules.h"
#include "run/row_assembly.h"
#include "run/run_input.h"
#include "run/run_state.h"
#include "run/run_warnings.h"
#include "run/title_rows.h"
#include "run/unprocessed_file.h"
#include "sheet/cell_writers.h"
#include "sheet/output_claim.h"
#include "sheet/sheet_output.h"

namespace {

// What one run holds open: the files, the host code page, and the run's
// state.
struct Run {
  const ConversionPaths& paths;
  const ConversionSetup& setup;
  WorkBuffer& workBuffer;
  SheetOutput& output;
  RunState state;
  RunInput input{};
  UnprocessedFile unprocessed{};
  std::string unprocessedName{};
  HeldDirectory unprocessedDirectory{};  // the .IGN's directory, resolved once
  HostCodePage codePage{};  // the text fields' host code page, when CODEPAGE names one
  int openMode = 0;
  size_t recordInBuffer = 0;  // bytes of the last record copied into the work buffer
  bool loopStarted = false;   // records may have been written: a failure names the files it keeps
};

int say_past_last_column_and_fail() {
  say_past_last_column();
  return -1;
}

// Opens the output, places the output area in it and writes what comes
// before the cells.
int open_output_sheet(Run& run) {
  RunState& state = run.state;
  SheetCursor& cursor = state.cursor;
  int widestRow = run.setup.widestRow;
  if (passes_last_column(state.area.column, widestRow)) return say_past_last_column_and_fail();
  cursor = SheetCursor{};
  run.openMode = run.output.open(run.paths.output, state.writeMode, cursor);
  if (run.openMode < 0) return -1;
  state.endColumn = cursor.column;
  state.area = place_output_area(run.setup.definition, cursor, run.openMode);
  if (overlaps_existing_data(state.area, cursor)) {
    SAY("追加元のファイルデータとLOCATEで指定した領域が重なっています\n");
    return -1;
  }
  if (passes_last_column(state.area.column, widestRow)) return say_past_last_column_and_fail();
  cursor.row = state.area.row;
  run.output.cells().expect_last_column(range_end_column(widestRow, state.area.column, state.endColumn));
  return run.output.write_leading_records(run.setup.columnWidths);
}

// Both paths name one file: as written, or as the same existing file under
// another spelling (writing the output would empty the input before it is
// read). Letter case is the file system's to decide: X.dat and x.dat are
// two files where it tells them apart. "-", standard input or output, names
// no file.
bool same_path(const char* first, const char* second) {
  if (names_standard_stream(first) || names_standard_stream(second)) return false;
  return std::strcmp(first, second) == 0 || same_file(first, second);
}

// The input is "-" and standard input is the file at path (a shell's
// "< out.csv"): writing path would replace the input it reads.
bool is_standard_input_of(const char* input, const char* path) {
  if (!names_standard_stream(input) || names_standard_stream(path)) return false;
  struct stat in, there;
  return ::fstat(STDIN_FILENO, &in) == 0 && S_ISREG(in.st_mode) && ::stat(path, &there) == 0 &&
         in.st_dev == there.st_dev && in.st_ino == there.st_ino;
}

// The same for paths that are only compared as existing files.
bool same_existing_file(const char* first, const char* second) {
  if (names_standard_stream(first) || names_standard_stream(second)) return false;
  return same_file(first, second);
}

// The unprocessed-data file cannot be made: why, and where its folder is
// chosen. Returns -1.
int say_cannot_write_unprocessed(const char* name, int error) {
  SAY("未処理データファイル[ %s ]を書き出せません\n", name);
  if (error != 0) say_reason(error);
  SAY("未処理データファイルのディレクトリーは --dir または DIR= で指定します\n");
  return -1;
}

// The .IGN's directory, held from now on, and what is at its name there:
// never a symbolic link; a name the system cannot look at fails the run.
int look_at_unprocessed_file(Run& run) {
  const char* name = run.unprocessedName.c_str();
  std::string directory = split_path(run.unprocessedName).directory;
  run.unprocessedDirectory = HeldDirectory::open(directory);
  if (!run.unprocessedDirectory.is_open()) return say_cannot_write_unprocessed(name, errno);
  struct stat info;
  std::string base = run.unprocessedName.substr(directory.size());
  if (::fstatat(run.unprocessedDirectory.fd(), base.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) return 0;
    SAY("エラー：未処理データファイル[ %s ]を調べられません（%s）\n", name, std::strerror(errno));
    return -1;
  }
  if (S_ISLNK(info.st_mode)) {
    SAY("未処理データファイル[ %s ]はシンボリックリンクです\n", name);
    return -1;
  }
  return 0;
}

// Whether a .IGN could be written, asked of the system and changing
// nothing: the existing file's rights, or its directory's for a new one
// (the new file made there under the lock settles it).
bool may_write_unprocessed_file(const Run& run) {
  std::string directory = split_path(run.unprocessedName).directory;
  std::string base = run.unprocessedName.substr(directory.size());
  const int at = run.unprocessedDirectory.fd();
  if (::faccessat(at, base.c_str(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) == 0) return true;
  return errno == ENOENT && ::faccessat(at, ".", W_OK | X_OK, AT_EACCESS) == 0;
}

// The unprocessed-data file is checked before the output is opened: its
// name may not be the input's, the output's or the parameter file's, it is
// never written through a symbolic link, and it must be writable.
int check_unprocessed_file(Run& run) {
  const std::string& directory = run.setup.definition.unprocessedDir;
  if (directory.empty()) return 0;
  run.unprocessedName = unprocessed_file_name(directory, run.paths.input);
  const char* name = run.unprocessedName.c_str();
  if (look_at_unprocessed_file(run) < 0) return -1;
  if (same_file(name, run.paths.parameter)) {
    SAY("未処理データファイル[ %s ]がパラメーターファイルと同じです\n", name);
    return -1;
  }
  if (run.paths.gaiji && same_file(name, run.paths.gaiji)) {
    SAY("未処理データファイル[ %s ]が外字ファイルと同じです\n", name);
    return -1;
  }
  if (same_path(name, run.paths.input) || is_standard_input_of(run.paths.input, name)) {
    SAY("未処理データファイル[ %s ]が入力ファイルと同じです\n", name);
    return -1;
  }
  if (same_path(name, run.paths.output)) {
    SAY("未処理データファイル[ %s ]が出力ファイルと同じです\n", name);
    return -1;
  }
  if (!may_write_unprocessed_file(run)) return say_cannot_write_unprocessed(name, errno);
  run.output.replacement().settle_also_in(run.unprocessedDirectory);
  return 0;
}

int open_unprocessed_file(Run& run) {
  if (run.setup.definition.unprocessedDir.empty()) return 0;
  const char* name = run.unprocessedName.c_str();
  // The output exists now: another spelling of its name shows here.
  if (same_existing_file(name, run.paths.output)) {
    SAY("未処理データファイル[ %s ]が出力ファイルと同じです\n", name);
    return -1;
  }
  if (!run.unprocessed.open(run.unprocessedDirectory, run.unprocessedName, run.openMode == kOpenAppend))
    return say_cannot_write_unprocessed(name, errno);
  return 0;
}

// The TITLE rows; raises the run's end column to their last column. The
// sink learns where the data begin also when there are none.
int write_titles(Run& run, CellOutput& cells) {
  const ConversionDefinition& definition = run.setup.definition;
  RunState& state = run.state;
  cells.sink.begin_titles(state.cursor.row);
  if (!definition.hasTitle) {
    cells.sink.end_titles(state.cursor.row - 1);
    return 0;
  }
  int largest = write_title_rows(definition, state.area.column, cells, state.cursor, state.warnings);
  cells.sink.end_titles(state.cursor.row - 1);
  if (largest < 0) return -1;
  int lastColumn = std::min(state.area.column + largest - 1, kColumnCount - 1);
  if (lastColumn > state.endColumn) state.endColumn = static_cast<int16_t>(lastColumn);
  return 0;
}

// The host code page's table, read once for the run.
bool load_code_page(Run& run) {
  const std::string& name = run.setup.definition.codePage;
  if (name.empty() || load_host_code_page(name, run.codePage)) return true;
  SAY("エラー：コードページ[ %s ]を変換できません\n", name.c_str());
  return false;
}

// The run's host code page, or none.
const HostCodePage* code_page(const Run& run) {
  return run.setup.definition.codePage.empty() ? nullptr : &run.codePage;
}

// Everything before the first record, in its order.
int prepare(Run& run, CellOutput& cells) {
  if (same_path(run.paths.input, run.paths.output) || is_standard_input_of(run.paths.input, run.paths.output)) {
    SAY("入力ファイル名と出力ファイル名が同じです\n");
    return -1;
  }
  if (same_existing_file(run.paths.parameter, run.paths.output)) {
    SAY("パラメーターファイル名と出力ファイル名が同じです\n");
    return -1;
  }
  if (run.paths.gaiji && same_existing_file(run.paths.gaiji, run.paths.output)) {
    SAY("外字ファイル名と出力ファイル名が同じです\n");
    return -1;
  }
  // A directory opens but cannot be read: it is no input.
  if ((!names_standard_stream(run.paths.input) && is_directory(run.paths.input)) ||
      !run.input.open(run.paths.input, run.setup.definition)) {
    SAY("入力ファイル[ %s ]がありません\n", run.paths.input);
    return -1;
  }
  if (!load_code_page(run)) return -1;
  if (check_unprocessed_file(run) < 0) return -1;
  if (open_output_sheet(run) < 0 || open_unprocessed_file(run) < 0) return -1;
  return write_titles(run, cells);
}

// Writes the row of a record that is converted; false after a failure. A
// record longer than the ruler (line 1) is counted: the bytes past it stay out.
bool convert_record(Run& run, const RecordDecision& decision, RowContext& rows) {
  rows.recordNumber = run.state.recordsRead;
  if (write_row(run.workBuffer, decision.layoutIndex, decision.withHeaders, rows) < 0) return false;
  RunState& state = run.state;
  if (rows.recordLength > run.setup.definition.recordLength) state.warnings.note_long_record(state.recordsRead);
  ++state.cursor.row;
  ++state.rowsWritten;
  return true;
}

// The skipped records queued so far go to the unprocessed-data file; false
// after the message of a failed write.
bool write_skipped(Run& run) {
  if (!run.unprocessed.is_open() || run.unprocessed.write_queued()) return true;
  SAY("\n\n非処理データ[ %s ]の出力ができません\n", run.unprocessedName.c_str());
  return false;
}

// A record to convert, copied into the work buffer as far as it reaches:
// the bytes past it read as 0, those left by a longer record before it
// cleared.
void copy_to_work_buffer(Run& run, const unsigned char* bytes, size_t length) {
  size_t copied = std::min(length, kRecordClearSize);
  std::memcpy(run.workBuffer.data(), bytes, copied);
  if (run.recordInBuffer > copied) std::memset(run.workBuffer.data() + copied, 0, run.recordInBuffer - copied);
  run.recordInBuffer = copied;
}

// The rules and the row of every record of the block, each taken where it
// lies: a record to convert is copied into the work buffer, a skipped one
// only queued in place, as it came. The marks of the bar are brought up to
// a record before anything of it can print a message, as if they had moved
// with every record.
template <class Records>
LoopEnd block_records(Run& run, RowContext& rows, ProgressBar& bar, const RulePlan& plan, int64_t& lineCounter,
                      Records records) {
  const ConversionDefinition& definition = run.setup.definition;
  RunState& state = run.state;
  const bool keepSkipped = run.unprocessed.is_open();
  int64_t line = lineCounter;  // kept in registers over the block, stored once at its end
  LoopEnd end = LoopEnd::Finished;
  FramedRecord framed;
  while (end == LoopEnd::Finished && records.next_record(framed)) {
    const RecordView record(framed.data, std::min(framed.length, kRecordClearSize));  // as far as a copy reaches
    ++state.recordsRead;
    if (plan.pageRules) line = page_line(record, line, definition, &state.keys);
    if (plan.headerItems) {
      bar.advance(records.position());
      if (state.headers.capture(record, line, definition, rows.tables(), &state.keys) < 0) end = LoopEnd::Aborted;
    }
    if (end != LoopEnd::Finished) break;
    RecordDecision decision = decide_record(record, line++, definition, plan, state.counts, &state.keys);
    if (decision.disposition == RecordDisposition::Skip) {
      if (keepSkipped) run.unprocessed.queue(framed.raw, framed.rawLength);
      continue;
    }
    bar.advance(records.position());
    if (decision.disposition == RecordDisposition::Convert && !state.sample.full())
      state.sample.keep(framed.data, framed.length, state.recordsRead);
    copy_to_work_buffer(run, framed.data, framed.length);
    if constexpr (Records::kVarying) rows.recordLength = static_cast<long>(framed.length);
    if (!convert_record(run, decision, rows)) end = LoopEnd::Failed;
  }
  lineCounter = line;
  return end;
}

// What every block begins with: a console that went away gives the run up.
bool console_still_there() {
  if (console::lost()) {
    console::tell_lost();
    return false;
  }
  console::poll_keyboard();  // its answer is not used: once a block is often enough
  return true;
}

// The records a block at a time: its records, then its skipped runs in one
// write before the block is filled again, then the marks it earned.
template <class Records>
LoopEnd block_loop(Run& run, RowContext& rows, ProgressBar& bar, Records records) {
  const RulePlan plan = plan_rules(run.setup.definition);
  int64_t lineCounter = 1;
  while (records.next_block()) {
    if (!console_still_there()) return LoopEnd::Aborted;
    LoopEnd end = block_records(run, rows, bar, plan, lineCounter, records);
    if (!write_skipped(run)) return LoopEnd::Aborted;
    if (end != LoopEnd::Finished) return end;
    bar.advance(records.position());
  }
  return records.end();
}

// Bytes past the record read as 0: the buffer is cleared once, and nothing
// in the loop but the record's copy writes it.
LoopEnd record_loop(Run& run, RowContext& rows, ProgressBar& bar) {
  std::memset(run.workBuffer.data(), 0, kRecordClearSize);
  return run.input.walk([&](auto records) { return block_loop(run, rows, bar, records); });
}

// What the input and the definition show that may be meant otherwise: the
// framing the bytes fit, what the first records show under the main
// layout, the parameter lines that rarely mean what they say, the keys that
// matched no record. Returns the number of lines printed.
int say_hints(const Run& run) {
  const ConversionDefinition& definition = run.setup.definition;
  int lines = say_framing_hint(run.input.framing_hint(), run.input.framing());
  lines += say_record_hints(run.state.sample, definition);
  lines += say_definition_hints(definition, run.paths.parameter);
  if (run.state.recordsRead > 0)
    lines += say_unmatched_keys(definition, run.state.keys, run.paths.parameter, code_page(run));
  return lines + run.state.warnings.say_hints();
}

// After a loop that the last row of a worksheet stopped: the formats that
// hold more rows, and what a new file keeps.
void say_row_limit_hint(const Run& run) {
  int32_t rows = run.output.cells().row_count();
  if (rows != sheet::kRows || run.state.cursor.row < rows) return;
  SAY("ヒント：ワークシート（WJ2）は %d 行までです。出力ファイル名を .xlsx または .csv "
      "にすると、もっと多くの行を書き出せます\n",
      rows);
  if (!run.output.replacement().replaces_existing())
    SAY("新しい出力ファイル[ %s ]には上限までの行が入っています\n", run.paths.output);
}

// The end of the sheet, the closes, and, after a clean loop, the rest of
// the bar and the counts. Every failure of a write or close is reported;
// -1 when the outputs must be given up.
int finish(Run& run, LoopEnd loopEnd, ProgressBar& bar) {
  if (run.output.write_end() != 0) return -1;
  run.input.close();
  if (!run.unprocessed.close()) {
    SAY("\n\n非処理データ[ %s ]の出力ができません\n", run.unprocessedName.c_str());
    return -1;
  }
  if (loopEnd != LoopEnd::Finished) {
    say_row_limit_hint(run);
    say_definition_hints(run.setup.definition, run.paths.parameter);  // after the fault's message
    return 0;
  }
  bar.finish();
  SAY("\n読み込みレコード数 [ %ld ]     出力レコード数 [ %d ]\n", run.state.recordsRead, run.state.rowsWritten);
  if (run.output.sheet_count() > 1)
    SAY("出力シート数 [ %d ]（１シートは１０４８５７６行まで）\n", run.output.sheet_count());
  run.state.warningLines = run.state.warnings.say() + say_hints(run);
  return 0;
}

// With --strict a run that printed a warning fails: nothing it wrote is
// put in place.
bool fails_strictly(const Run& run, LoopEnd loopEnd) {
  if (!run.setup.strict || loopEnd != LoopEnd::Finished || run.state.warningLines == 0) return false;
  SAY("\nエラー：警告があるため、変換を失敗とします（--strict）\n");
  return true;
}

// The outputs that take the place of the files at their names. After a
// failed loop only what is new: an output that would replace an existing
// file is given up, so that a run that ends with 255 leaves every existing
// file as it was. Nor does a new file stay beside an existing sheet that
// stays as it was: a new .IGN would hold records that the rerun skips again.
bool keeps(bool failed, const FileReplacement& replacement, const FileReplacement& sheet) {
  if (!replacement.is_started()) return false;
  return !failed || (!replacement.replaces_existing() && !sheet.replaces_existing());
}

// A commit that failed, named by its file, step and the system's reason.
void say_commit_failed(const Run& run) {
  const FileReplacement& sheet = run.output.replacement();
  if (*sheet.failure_step() != '\0') {
    say_commit_failed(run.paths.output, sheet);
    return;
  }
  const FileReplacement& unprocessed = run.unprocessed.replacement();
  SAY("\n\nエラー：未処理データファイル[ %s ]の%sに失敗しました（%s）\n", run.unprocessedName.c_str(),
      unprocessed.failure_step(), std::strerror(unprocessed.failure_error()));
}

// What the commit could not remove once the outputs were in place; the
// next run clears it.
void say_leftovers(const FileReplacement& first) {
  for (const Leftover& left : first.leftovers())
    SAY("警告：[ %s ]を削除できませんでした（%s）。次の実行が片付けます\n", left.file.c_str(),
        std::strerror(left.error));
}

// The outputs take the place of the files at their names together, or none
// does: interrupts wait until they have, and then end the program as the
// run ended.
int commit_outputs(Run& run, LoopEnd loopEnd) {
  interrupt_cleanup::Hold hold;
  const bool failed = loopEnd != LoopEnd::Finished;
  FileReplacement& sheet = run.output.replacement();
  FileReplacement& unprocessed = run.unprocessed.replacement();
  const bool keepSheet = keeps(failed, sheet, sheet), keepUnprocessed = keeps(failed, unprocessed, sheet);
  if (!keepSheet) run.output.abandon();
  if (!keepUnprocessed) run.unprocessed.abandon();
  if (keepSheet && run.output.close_file() != 0) return -1;
  bool committed = keepSheet && keepUnprocessed ? commit_together({&sheet, &unprocessed})
                   : keepSheet                  ? commit_together({&sheet})
                   : keepUnprocessed            ? commit_together({&unprocessed})
                                                : true;
  if (!committed) {
    say_commit_failed(run);
    return -1;
  }
  interrupt_cleanup::mark_finished(failed ? 255 : 0);
  say_leftovers(keepSheet ? sheet : unprocessed);
  return 0;
}

// After the counts: the extent of the data after a clean loop (a failed one
// keeps the extent the sheet had), and the outputs made final unless the
// console went away meanwhile.
int complete_output(Run& run, LoopEnd loopEnd) {
  const ConversionSetup& setup = run.setup;
  const RunState& state = run.state;
  int16_t endColumn = range_end_column(setup.widestRow, state.area.column, state.endColumn);
  if (loopEnd == LoopEnd::Finished && run.output.write_extent(endColumn, state.cursor.row - 1) != 0) return -1;
  console::flush();
  if (console::lost()) {
    console::tell_lost();
    return -1;
  }
  return commit_outputs(run, loopEnd);
}

// The run's steps in their order; -1 at the first failure.
int convert(Run& run) {
  const ConversionSetup& setup = run.setup;
  RunState& state = run.state;
  CellOutput cells{run.output.cells(), state.cursor, setup.definition};
  if (prepare(run, cells) < 0) return -1;
  RowContext rows{setup.definition, setup.gaijiTable, cells,          state.cursor, code_page(run),
                  kWholeRecord,     &state.warnings,  &state.headers, &state.area};
  ProgressBar bar(run.input.length());
  bar.start();
  run.loopStarted = true;
  LoopEnd loopEnd = record_loop(run, rows, bar);
  if (loopEnd == LoopEnd::Aborted || finish(run, loopEnd, bar) != 0) return -1;
  if (fails_strictly(run, loopEnd)) return -1;
  // Under --strict a failed loop gives up every output, new ones too.
  if (setup.strict && loopEnd != LoopEnd::Finished) return -1;
  // Only what ends the sheet as the run left it is committed: a failed loop
  // keeps the rows before its fault in an output that is new, and still ends
  // the program with -1.
  if (complete_output(run, loopEnd) != 0) return -1;
  return loopEnd == LoopEnd::Finished ? 0 : -1;
}

// The same after a recovery changed them at the run's start: they are as
// the recovery left them.
void say_recovered_files_kept(const char* output, const char* unprocessed) {
  if (output && unprocessed) {
    SAY("出力ファイル[ %s ]と未処理データファイル[ %s ]は、前回の中断から回復した状態のままです\n", output,
        unprocessed);
  } else if (output) {
    SAY("出力ファイル[ %s ]は、前回の中断から回復した状態のままです\n", output);
  } else if (unprocessed) {
    SAY("未処理データファイル[ %s ]は、前回の中断から回復した状態のままです\n", unprocessed);
  }
}

// A commit whose undo failed too: which file holds what, and that the next
// run settles it from the record.
void say_unsettled_commit(const Run& run) {
  const FileReplacement& sheet = run.output.replacement();
  const FileReplacement& unprocessed = run.unprocessed.replacement();
  SAY("置き換えを元に戻すこともできませんでした。");
  if (sheet.holds_new()) SAY("出力ファイル[ %s ]は新しい内容です。", run.paths.output);
  if (!sheet.holds_new() && sheet.replaces_existing()) SAY("出力ファイル[ %s ]は元のままです。", run.paths.output);
  if (unprocessed.holds_new()) SAY("未処理データファイル[ %s ]は新しい内容です。", run.unprocessedName.c_str());
  if (!unprocessed.holds_new() && unprocessed.replaces_existing())
    SAY("未処理データファイル[ %s ]は元のままです。", run.unprocessedName.c_str());
  const std::string& record = sheet.intent_record().empty() ? unprocessed.intent_record() : sheet.intent_record();
  SAY("次の実行が記録[ %s ]から置き換えを完了するか取り消します\n", record.c_str());
}

// After the message of a failure in or after the record loop: the existing
// files the run was to replace, which it leaves as they were (as a
// recovery at its start left them, when it settled a killed run's commit).
void say_existing_files_kept(const Run& run) {
  if (!run.loopStarted) return;
  if (run.output.replacement().holds_new() || run.unprocessed.replacement().holds_new()) {
    say_unsettled_commit(run);
    return;
  }
  const char* output = run.output.replacement().replaces_existing() ? run.paths.output : nullptr;
  const char* unprocessed = run.unprocessed.replaces_existing() ? run.unprocessedName.c_str() : nullptr;
  RecoveryReport::Outcome recovery = run.output.replacement().recovery_report().outcome;
  if (recovery == RecoveryReport::Outcome::Completed || recovery == RecoveryReport::Outcome::Undone) {
    say_recovered_files_kept(output, unprocessed);
  } else if (output && unprocessed) {
    SAY("出力ファイル[ %s ]と未処理データファイル[ %s ]は元のままです\n", output, unprocessed);
  } else if (output) {
    SAY("出力ファイル[ %s ]は元のままです\n", output);
  } else if (unprocessed) {
    SAY("未処理データファイル[ %s ]は元のままです\n", unprocessed);
  }
}

}  // namespace

int run_conversion(const ConversionPaths& paths, const ConversionSetup& setup, WorkBuffer& workBuffer) {
  std::unique_ptr<SheetOutput> output = make_sheet_output(paths.output, workBuffer, setup.csvSafe);
  Run run{paths, setup, workBuffer, *output, RunState(setup.definition)};
  if (convert(run) == 0) return 0;
  say_existing_files_kept(run);
  output->abandon();
  run.unprocessed.abandon();
  return -1;
}
