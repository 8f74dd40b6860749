#include "run/run_loop.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/ascii.h"
#include "platform/console.h"
#include "run/output_area.h"
#include "run/progress_bar.h"
#include "run/record_input.h"
#include "run/record_rules.h"
#include "run/row_assembly.h"
#include "run/run_warnings.h"
#include "run/title_rows.h"
#include "run/unprocessed_file.h"
#include "worksheet/cell_writers.h"
#include "worksheet/output_open.h"
#include "worksheet/records.h"
#include "worksheet/worksheet_file.h"
#include "xlsx/xlsx_output.h"

namespace {

// What one run holds open and counts.
struct Run {
  ProgramState& state;
  const char* parameterPath;
  const char* inputPath;
  const char* outputPath;
  RecordInput input;
  WorksheetFile worksheet;
  UnprocessedFile unprocessed;
  std::string unprocessedName;
  int openMode = 0;
  int16_t endColumn = 0;
  long recordsRead = 0;
  int rowsWritten = 0;
  bool toXlsx = false;  // the output is an XLSX workbook, not a WJ2 worksheet
  XlsxSheet workbook{};
  RunWarnings warnings{};

  CellSink& sheet() { return toXlsx ? static_cast<CellSink&>(workbook) : worksheet; }
};

// How the record loop ended: at the end of the input, after a failure that
// still closes the worksheet, or after one that leaves at once.
enum class LoopEnd { Finished, Failed, Aborted };

// Both paths name one existing file, however they are spelled: writing the
// output would empty the input before it is read.
bool same_file(const char* first, const char* second) {
  struct stat one, other;
  return stat(first, &one) == 0 && stat(second, &other) == 0 && one.st_dev == other.st_dev &&
         one.st_ino == other.st_ino;
}

int say_past_last_column_and_fail() {
  say_past_last_column();
  return -1;
}

// BOF, RANGE, WINDOW1 and one COLW1 for every column with a width; a
// workbook takes only the widths.
int write_leading_records(Run& run) {
  if (run.toXlsx) {
    if (run.workbook.set_column_widths(run.state.columnWidths)) return 0;
    SAY("エラー：ＣＯＬＵＭＮレコードを書き込みできません\n");
    return -1;
  }
  if (write_bof(run.worksheet) != 0) {
    SAY("エラー：ＢＯＦレコードを書き込みできません\n");
    return -1;
  }
  if (write_range(run.worksheet) != 0) {
    SAY("エラー：ＲＡＮＧＥレコードを書き込みできません\n");
    return -1;
  }
  if (write_window1(run.worksheet) != 0) {
    SAY("エラー：ＷＩＮＤＯＷ１レコードを書き込みできません\n");
    return -1;
  }
  for (int column = 0; column < kColumnCount; ++column) {
    uint8_t width = run.state.columnWidths[static_cast<size_t>(column)];
    if (width != 0 && write_colw(run.worksheet, static_cast<int16_t>(column), width) != 0) {
      SAY("エラー：ＣＯＬＵＭＮレコードを書き込みできません\n");
      return -1;
    }
  }
  return 0;
}

// Opens the worksheet and places the output area in it.
int open_worksheet(Run& run) {
  ConversionDefinition& definition = run.state.definition;
  SheetCursor& cursor = run.state.cursor;
  int widestRow = run.state.widestRow;
  if (passes_last_column(definition, widestRow)) return say_past_last_column_and_fail();
  cursor = SheetCursor{};
  run.openMode = run.toXlsx ? open_xlsx_output(run.outputPath, definition, run.workbook)
                            : open_output(run.outputPath, run.state.workBuffer, definition, cursor, run.worksheet);
  if (run.openMode < 0) return -1;
  run.endColumn = cursor.column;
  place_output_area(definition, cursor, run.openMode);
  if (overlaps_existing_data(definition, cursor)) {
    SAY("追加元のファイルデータとLOCATEで指定した領域が重なっています\n");
    return -1;
  }
  if (passes_last_column(definition, widestRow)) return say_past_last_column_and_fail();
  cursor.row = definition.locateRow;
  return run.openMode == kOpenNew ? write_leading_records(run) : 0;
}

// Both paths name one file: as written (letter case aside), or as the same
// existing file under another spelling.
bool same_path(const char* first, const char* second) {
  return equal_ignoring_case(first, second) || same_file(first, second);
}

// The unprocessed-data file is checked before the worksheet is opened, so
// that a run refused for it leaves an existing worksheet as it was: its name
// may not be the input's or the output's, and it must be writable.
int check_unprocessed_file(Run& run) {
  const std::string& directory = run.state.definition.unprocessedDir;
  if (directory.empty()) return 0;
  run.unprocessedName = unprocessed_file_name(directory, run.inputPath);
  const char* name = run.unprocessedName.c_str();
  if (same_path(name, run.inputPath)) {
    SAY("未処理データファイル[ %s ]が入力ファイルと同じです\n", name);
    return -1;
  }
  if (same_path(name, run.outputPath)) {
    SAY("未処理データファイル[ %s ]が出力ファイルと同じです\n", name);
    return -1;
  }
  if (!can_write_file(run.unprocessedName)) {
    SAY("未処理データファイル[ %s ]を書き出せません\n", name);
    return -1;
  }
  return 0;
}

int open_unprocessed_file(Run& run) {
  if (run.state.definition.unprocessedDir.empty()) return 0;
  const char* name = run.unprocessedName.c_str();
  // The worksheet exists now: another spelling of its name shows here.
  if (same_file(name, run.outputPath)) {
    SAY("未処理データファイル[ %s ]が出力ファイルと同じです\n", name);
    return -1;
  }
  if (!run.unprocessed.open(run.unprocessedName, run.openMode == kOpenAppend)) {
    SAY("未処理データファイル[ %s ]を書き出せません\n", name);
    return -1;
  }
  return 0;
}

// The TITLE rows; raises the run's end column to their last column.
int write_titles(Run& run, CellOutput& cells) {
  ConversionDefinition& definition = run.state.definition;
  if (!definition.hasTitle) return 0;
  int largest = write_title_rows(run.state.workBuffer, run.parameterPath, definition, cells, run.state.cursor);
  if (largest < 0) return -1;
  int lastColumn = std::min(definition.locateColumn + largest - 1, kColumnCount - 1);
  if (lastColumn > run.endColumn) run.endColumn = static_cast<int16_t>(lastColumn);
  return 0;
}

// Everything before the first record, in its order.
int prepare(Run& run, CellOutput& cells) {
  if (same_path(run.inputPath, run.outputPath)) {
    SAY("入力ファイル名と出力ファイル名が同じです\n");
    return -1;
  }
  if (!run.input.open(run.inputPath)) {
    SAY("入力ファイル[ %s ]がありません\n", run.inputPath);
    return -1;
  }
  if (check_unprocessed_file(run) < 0) return -1;
  if (open_worksheet(run) < 0 || open_unprocessed_file(run) < 0) return -1;
  return write_titles(run, cells);
}

// A skipped record goes to the unprocessed-data file when DIR is set.
bool keep_skipped(Run& run, const WorkBuffer& record) {
  if (!run.unprocessed.is_open()) return true;
  if (run.unprocessed.write(record.data(), static_cast<size_t>(run.state.definition.recordLength))) return true;
  SAY("\n\n非処理データ[ %s ]の出力ができません\n", run.unprocessedName.c_str());
  return false;
}

// Writes the row of a record that is converted; false after a failure.
bool convert_record(Run& run, const RecordDecision& decision, RowContext& rows) {
  if (write_row(run.state.workBuffer, decision.layoutIndex, decision.withHeaders, rows) < 0) return false;
  ++run.state.cursor.row;
  ++run.rowsWritten;
  return true;
}

// One pass per record: clear, read, progress, the rules, the row.
LoopEnd record_loop(Run& run, RowContext& rows, ProgressBar& bar) {
  ConversionDefinition& definition = run.state.definition;
  WorkBuffer& record = run.state.workBuffer;
  const auto recordLength = static_cast<size_t>(definition.recordLength);
  // Bytes past the record read as 0. The buffer is cleared once: nothing in
  // the loop writes it (every user takes it const), and each read fills the
  // record's own bytes whole or ends the loop.
  std::memset(record.data(), 0, kRecordClearSize);
  for (int64_t lineCounter = 1;; ++lineCounter) {
    if (run.input.at_end()) return LoopEnd::Finished;
    if (run.input.read_record(record.data(), recordLength) < recordLength) {
      say_short_record(run.input, recordLength);
      return LoopEnd::Failed;
    }
    console::poll_keyboard();
    ++run.recordsRead;
    bar.advance(run.input.position());
    lineCounter = page_line(record, lineCounter, definition);
    if (capture_headers(record, lineCounter, definition, run.state.gaijiTable) < 0) return LoopEnd::Aborted;
    RecordDecision decision = decide_record(record, lineCounter, definition);
    bool fine = decision.disposition == RecordDisposition::Skip ? keep_skipped(run, record)
                                                                 : convert_record(run, decision, rows);
    if (!fine) return LoopEnd::Failed;
  }
}

// EOF, the closes, and, after a clean loop, the rest of the bar and the
// counts. Every failure of a write or close is reported.
int finish(Run& run, LoopEnd loopEnd, ProgressBar& bar) {
  if (run.toXlsx && !run.workbook.close()) {
    SAY("\n\nエラー：ＸＬＳＸファイルを書き込みできません [ %s ]\n", run.outputPath);
    return -1;
  }
  if (!run.toXlsx && (write_eof(run.worksheet) != 0 || !run.worksheet.close())) {
    SAY("\n\nエラー：ＥＯＦレコードを書き込みできません\n");
    return -1;
  }
  run.input.close();
  if (!run.unprocessed.close() && loopEnd == LoopEnd::Finished) {
    SAY("\n\n非処理データ[ %s ]の出力ができません\n", run.unprocessedName.c_str());
    return -1;
  }
  if (loopEnd != LoopEnd::Finished) return -1;
  bar.finish();
  SAY("\n読み込みレコード数 [ %ld ]     出力レコード数 [ %d ]\n", run.recordsRead, run.rowsWritten);
  run.warnings.say();
  return 0;
}

}  // namespace

int run_conversion(const char* parameterPath, const char* inputPath, const char* outputPath, ProgramState& state,
                   int16_t& endColumn) {
  Run run{state, parameterPath, inputPath, outputPath, {}, {}, {}, {}};
  run.toXlsx = is_xlsx_path(outputPath);
  CellOutput cells{run.sheet(), state.cursor, state.definition};
  int prepared = prepare(run, cells);
  endColumn = run.endColumn;
  if (prepared < 0) return -1;
  RowContext rows{state.definition, state.gaijiTable, cells, state.cursor, &run.warnings};
  ProgressBar bar(run.input.length());
  bar.start();
  LoopEnd loopEnd = record_loop(run, rows, bar);
  if (loopEnd == LoopEnd::Aborted) return -1;
  int result = finish(run, loopEnd, bar);
  endColumn = run.endColumn;
  return result;
}
