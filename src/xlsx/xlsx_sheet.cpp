#include "xlsx/xlsx_sheet.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/path.h"
#include "xlsx/label_text.h"

namespace {

// libxlsxwriter's alignment for each Alignment, in its order.
constexpr uint8_t kAlignments[] = {LXW_ALIGN_LEFT, LXW_ALIGN_CENTER, LXW_ALIGN_RIGHT, LXW_ALIGN_FILL};

std::string directory_of(const std::string& path) {
  std::string directory = split_path(path).directory;
  return directory.empty() ? "." : directory;
}

}  // namespace

XlsxSheet::~XlsxSheet() { discard(); }

void XlsxSheet::discard() {
  if (workbook_) lxw_workbook_free(workbook_);
  forget_workbook();
}

void XlsxSheet::forget_workbook() {
  workbook_ = nullptr;
  sheet_ = nullptr;
  numberFormats_ = {};
  labelFormats_ = {};
}

bool XlsxSheet::create(const std::string& path, uint8_t globalFormat, const std::string& finalPath) {
  if (workbook_) return false;
  // The library's scratch files go beside the workbook's final name: path
  // may be a descriptor's name under /proc.
  temporaryDirectory_ = directory_of(finalPath.empty() ? path : finalPath);
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  options.tmpdir = temporaryDirectory_.data();
  // No ZIP64: every reader opens the file. A sheet whose XML passes 4 GB
  // then fails at close, and says so.
  options.use_zip64 = LXW_FALSE;
  workbook_ = workbook_new_opt(path.c_str(), &options);
  if (!workbook_) return false;
  sheet_ = workbook_add_worksheet(workbook_, nullptr);
  if (!sheet_) {
    lxw_workbook_free(workbook_);
    workbook_ = nullptr;
    return false;
  }
  globalFormat_ = globalFormat;
  lastRow_ = 0;
  inTitles_ = false;
  extent_ = Extent{};
  failed_ = false;
  return set_title(finalPath.empty() ? path : finalPath);
}

bool XlsxSheet::set_title(const std::string& path) {
  title_ = xlsx::document_title(path);
  lxw_doc_properties properties{};
  properties.title = title_.data();
  if (workbook_set_properties(workbook_, &properties) == LXW_NO_ERROR) return true;
  discard();
  return false;
}

bool XlsxSheet::set_column_widths(const ColumnWidths& widths, uint8_t defaultWidth) {
  if (!sheet_) return false;
  // One column range for each run of equal widths: ranges may not overlap.
  for (int first = 0; first < xlsx::kColumns;) {
    uint8_t width = widths[first] != 0 ? widths[first] : defaultWidth;
    int last = first;
    while (last + 1 < xlsx::kColumns && (widths[last + 1] != 0 ? widths[last + 1] : defaultWidth) == width) ++last;
    if (worksheet_set_column(sheet_, static_cast<lxw_col_t>(first), static_cast<lxw_col_t>(last), width, nullptr) !=
        LXW_NO_ERROR)
      return false;
    first = last + 1;
  }
  return true;
}

// True for a cell inside the sheet at or after the last row written, which
// it then counts in the extent.
bool XlsxSheet::take_cell(int32_t row, int16_t column) {
  if (!sheet_ || row < lastRow_ || row >= xlsx::kRows || column < 0 || column >= xlsx::kColumns) return false;
  lastRow_ = row;
  if (!extent_.any || column < extent_.firstColumn) extent_.firstColumn = column;
  if (!extent_.any || column > extent_.lastColumn) extent_.lastColumn = column;
  extent_.any = true;
  return true;
}

void XlsxSheet::begin_titles(int32_t firstRow) {
  inTitles_ = true;
  extent_.titleFirstRow = firstRow;
}

void XlsxSheet::end_titles(int32_t lastRow) {
  inTitles_ = false;
  extent_.titleLastRow = lastRow;
}

// 0 for a cell libxlsxwriter took, else -1, remembered for close().
int XlsxSheet::checked(int error) {
  if (error != LXW_NO_ERROR) {
    failed_ = true;
    return -1;
  }
  return 0;
}

int XlsxSheet::write_blank(int32_t row, int16_t column, uint8_t format) {
  if (!take_cell(row, column)) return checked(LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE);
  // A blank cell is written only with a format object, even a plain one.
  return checked(worksheet_write_blank(sheet_, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column),
                                       number_format(format)));
}

int XlsxSheet::write_integer(int32_t row, int16_t column, int16_t value, uint8_t format) {
  return write_number(row, column, value, format);
}

int XlsxSheet::write_number(int32_t row, int16_t column, double value, uint8_t format) {
  if (!take_cell(row, column)) return checked(LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE);
  auto sheetRow = static_cast<lxw_row_t>(row);
  auto sheetColumn = static_cast<lxw_col_t>(column);
  // XLSX has no number for infinities and NaNs (1-2-3 keeps ERR and NA so).
  if (!std::isfinite(value))
    return checked(worksheet_write_formula(sheet_, sheetRow, sheetColumn, "=NA()", number_format(format)));
  return checked(worksheet_write_number(sheet_, sheetRow, sheetColumn, value, number_format(format)));
}

int XlsxSheet::write_label(int32_t row, int16_t column, std::string_view text, char prefix) {
  if (!take_cell(row, column)) return checked(LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE);
  xlsx::label_text_to_utf8(text, text_);
  // An empty text becomes an empty cell that keeps the alignment.
  return checked(worksheet_write_string(sheet_, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column),
                                        text_.c_str(), label_format(prefix)));
}

// The TITLE rows' panes and autofilter: the sheet scrolls below the last
// TITLE row, which filters the rows under it across the used columns.
bool XlsxSheet::show_titles() {
  if (extent_.titleLastRow < extent_.titleFirstRow) return true;
  auto headingRow = static_cast<lxw_row_t>(extent_.titleLastRow);
  worksheet_freeze_panes(sheet_, headingRow + 1, 0);
  if (!extent_.any) return true;
  return worksheet_autofilter(sheet_, headingRow, static_cast<lxw_col_t>(extent_.firstColumn),
                              static_cast<lxw_row_t>(std::max(lastRow_, extent_.titleLastRow)),
                              static_cast<lxw_col_t>(extent_.lastColumn)) == LXW_NO_ERROR;
}

// The library keeps the finished rows in a scratch file beside the workbook
// and never checks its writes there: a write that failed (a file size limit,
// a disk that filled) would give a workbook with rows missing, and no error.
bool XlsxSheet::rows_kept() const {
  std::FILE* rows = sheet_->optimize_tmpfile;
  return !rows || (std::fflush(rows) == 0 && !std::ferror(rows));
}

bool XlsxSheet::close() {
  if (!workbook_) return false;
  bool shown = show_titles();
  bool kept = rows_kept();
  lxw_error error = workbook_close(workbook_);  // releases the workbook in every case
  forget_workbook();
  return error == LXW_NO_ERROR && shown && kept && !failed_;
}

// A new format of the workbook, bold for a TITLE cell.
lxw_format* XlsxSheet::new_format() {
  lxw_format* format = workbook_add_format(workbook_);
  if (format && inTitles_) format_set_bold(format);
  return format;
}

lxw_format* XlsxSheet::number_format(uint8_t formatByte) {
  lxw_format*& format = numberFormats_[static_cast<size_t>(inTitles_)][formatByte];
  if (!format) {
    format = new_format();
    std::string code = xlsx::number_format_code(xlsx::shown_format(formatByte, globalFormat_));
    if (format && code != "General") format_set_num_format(format, code.c_str());
  }
  return format;
}

lxw_format* XlsxSheet::label_format(char prefix) {
  auto alignment = static_cast<size_t>(xlsx::label_alignment(prefix));
  lxw_format*& format = labelFormats_[static_cast<size_t>(inTitles_)][alignment];
  if (!format) {
    format = new_format();
    if (format) format_set_align(format, kAlignments[alignment]);
  }
  return format;
}
