#include "xlsx/xlsx_sheet.h"

#include <sys/mman.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <utility>

#include "platform/file_replacement.h"
#include "platform/held_directory.h"
#include "platform/path.h"
#include "xlsx/label_text.h"
#include "xlsx/package_check.h"
#include "xlsx/page_setup.h"
#include "xlsx/shown_width.h"

namespace {

// The workbook's font, that of every cell: the gothic Japanese spreadsheets
// default to, named as they name it, of the modern family (sans-serif, as
// Japanese spreadsheets mark it), which a reader without the font replaces
// with one of its sans-serifs.
constexpr char kFontName[] = "ＭＳ Ｐゴシック";
constexpr uint8_t kFontFamily = 3;

// A computed column width, widened for a reader that shows the cells in a
// substitute font with wider digits and letters, and for the cell's margins.
constexpr double kSubstituteWidening = 1.2;
constexpr double kCellMargins = 1.0;

// libxlsxwriter's alignment for each Alignment, in its order.
constexpr uint8_t kAlignments[] = {LXW_ALIGN_LEFT, LXW_ALIGN_CENTER, LXW_ALIGN_RIGHT, LXW_ALIGN_FILL};

void set_workbook_font(lxw_format* format) {
  format_set_font_name(format, kFontName);
  format_set_font_family(format, kFontFamily);
}

// The library does not survive every allocation that fails (a worksheet
// half made is freed through pointers it never set): before the calls that
// allocate much, this much room must be there, or the call is not made.
constexpr size_t kLibraryRoom = 4 << 20;

// True when kLibraryRoom of address space can be had now; else errno is
// ENOMEM. The room is given back at once.
bool library_room() {
  void* room = mmap(nullptr, kLibraryRoom, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (room == MAP_FAILED) {
    errno = ENOMEM;
    return false;
  }
  munmap(room, kLibraryRoom);
  return true;
}

}  // namespace

XlsxSheet::~XlsxSheet() { discard(); }

void XlsxSheet::discard() {
  if (workbook_) lxw_workbook_free(workbook_);
  forget_workbook();
  scratch_.remove();
}

void XlsxSheet::forget_workbook() {
  workbook_ = nullptr;
  sheets_.clear();
  numberFormats_ = {};
  labelFormats_ = {};
}

bool XlsxSheet::create(const std::string& path, uint8_t globalFormat) {
  HeldDirectory directory = HeldDirectory::open(split_path(path).directory);
  if (!directory.is_open()) return false;
  return start(path, globalFormat, directory.fd(), path.substr(split_path(path).directory.size()), path);
}

bool XlsxSheet::create(const FileReplacement& output, uint8_t globalFormat, const std::string& shownPath) {
  return start(output.writer_name(), globalFormat, output.directory_fd(), output.target_name(), shownPath);
}

// The workbook goes to path; the library's scratch files to a directory of
// the run's own made in directory beside the file called name there.
bool XlsxSheet::start(const std::string& path, uint8_t globalFormat, int directory, const std::string& name,
                      const std::string& shownPath) {
  if (workbook_) return false;
  if (!scratch_.make(directory, name)) return false;
  path_ = path;
  scratchName_ = scratch_.path();
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  options.tmpdir = scratchName_.data();
  // No ZIP64: every reader opens the file. A sheet whose XML passes 4 GB
  // then fails at close, and says so.
  options.use_zip64 = LXW_FALSE;
  if (library_room()) workbook_ = workbook_new_opt(path.c_str(), &options);
  if (!workbook_) {
    scratch_.remove();
    return false;
  }
  set_workbook_font(default_format());
  sheetCount_ = 0;
  if (!add_sheet()) {
    discard();
    return false;
  }
  globalFormat_ = globalFormat;
  lastRow_ = 0;
  dataStart_ = 0;
  inTitles_ = false;
  extent_ = Extent{};
  titleCells_.clear();
  givenWidths_ = {};
  defaultWidth_ = xlsx::kDefaultColumnWidth;
  shownWidths_ = {};
  failed_ = false;
  writeFailed_ = false;
  return set_title(shownPath);
}

bool XlsxSheet::set_title(const std::string& path) {
  title_ = xlsx::document_title(path);
  lxw_doc_properties properties{};
  properties.title = title_.data();
  if (workbook_set_properties(workbook_, &properties) == LXW_NO_ERROR) return true;
  discard();
  return false;
}

// A new sheet after the others, named by the library (Sheet1, Sheet2, ...).
bool XlsxSheet::add_sheet() {
  if (!library_room()) return false;
  lxw_worksheet* sheet = workbook_add_worksheet(workbook_, nullptr);
  if (!sheet) return false;
  sheets_.push_back(Sheet{sheet, 0});
  ++sheetCount_;
  return true;
}

bool XlsxSheet::set_column_widths(const ColumnWidths& widths, uint8_t defaultWidth) {
  if (!workbook_) return false;
  givenWidths_ = widths;
  defaultWidth_ = defaultWidth;
  return true;
}

int32_t XlsxSheet::row_count() const {
  if (inTitles_ || dataStart_ >= sheetRows_) return sheetRows_;
  return xlsx::kWorkbookRows;
}

void XlsxSheet::begin_titles(int32_t firstRow) {
  inTitles_ = true;
  extent_.titleFirstRow = firstRow;
}

void XlsxSheet::end_titles(int32_t lastRow) {
  inTitles_ = false;
  extent_.titleLastRow = lastRow;
  dataStart_ = std::max(lastRow + 1, 0);
}

// The sheet and its row for a row of the workbook inside it, at or after
// the last row written, counted in the extent; a sheet past the last is
// begun when the row lies on it. TITLE cells go on the first sheet only.
bool XlsxSheet::place(int32_t row, int16_t column, Place& at) {
  if (sheets_.empty() || row < lastRow_ || row < 0 || column < 0 || column >= xlsx::kColumns) return false;
  int64_t sheetRow = row;
  size_t index = 0;
  if (row >= sheetRows_) {
    int64_t room = sheetRows_ - dataStart_;  // the data rows of a later sheet
    if (inTitles_ || room <= 0) return false;
    index = 1 + static_cast<size_t>((row - sheetRows_) / room);
    sheetRow = dataStart_ + (row - sheetRows_) % room;
  }
  if (!reach_sheet(index)) return false;
  if (sheetRow > sheets_[index].lastRow && !rows_written(sheets_[index])) return false;
  lastRow_ = row;
  if (!extent_.any || column < extent_.firstColumn) extent_.firstColumn = column;
  if (!extent_.any || column > extent_.lastColumn) extent_.lastColumn = column;
  extent_.any = true;
  Sheet& sheet = sheets_[index];
  sheet.lastRow = std::max(sheet.lastRow, static_cast<uint32_t>(sheetRow));
  at = Place{sheet.sheet, static_cast<uint32_t>(sheetRow), static_cast<uint16_t>(column)};
  return true;
}

// Begins the sheets up to index, each with the TITLE rows.
bool XlsxSheet::reach_sheet(size_t index) {
  while (sheets_.size() <= index)
    if (!add_sheet() || !begin_with_titles()) return false;
  return true;
}

// The kept TITLE cells, bold, in the rows they have on the first sheet.
bool XlsxSheet::begin_with_titles() {
  bool wasInTitles = inTitles_;
  inTitles_ = true;
  bool written = true;
  for (const KeptCell& cell : titleCells_) {
    Place at{sheets_.back().sheet, static_cast<uint32_t>(cell.row), static_cast<uint16_t>(cell.column)};
    sheets_.back().lastRow = std::max(sheets_.back().lastRow, at.row);
    int result = cell.isLabel ? put_label(at, cell.text, cell.prefix)
                 : cell.blank ? put_blank(at, cell.format)
                              : put_number(at, cell.value, cell.format);
    written = written && result == 0;
  }
  inTitles_ = wasInTitles;
  return written;
}

void XlsxSheet::keep_title(KeptCell cell) { titleCells_.push_back(std::move(cell)); }

void XlsxSheet::note_width(int16_t column, double width) {
  double& widest = shownWidths_[static_cast<size_t>(column)];
  widest = std::max(widest, width);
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
  Place at{};
  if (!place(row, column, at)) return checked(LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE);
  if (inTitles_) keep_title(KeptCell{row, column, false, format, true, 0.0, {}, 0});
  return put_blank(at, format);
}

int XlsxSheet::write_integer(int32_t row, int16_t column, int16_t value, uint8_t format) {
  return write_number(row, column, value, format);
}

int XlsxSheet::write_number(int32_t row, int16_t column, double value, uint8_t format) {
  Place at{};
  if (!place(row, column, at)) return checked(LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE);
  if (inTitles_) keep_title(KeptCell{row, column, false, format, false, value, {}, 0});
  note_width(column, xlsx::number_width(value, xlsx::shown_format(format, globalFormat_)) * (inTitles_ ? 1.1 : 1.0));
  return put_number(at, value, format);
}

int XlsxSheet::write_label(int32_t row, int16_t column, std::string_view text, char prefix) {
  Place at{};
  if (!place(row, column, at)) return checked(LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE);
  if (inTitles_) keep_title(KeptCell{row, column, true, 0, false, 0.0, std::string(text), prefix});
  note_width(column, xlsx::text_width(text, inTitles_));
  return put_label(at, text, prefix);
}

// A blank cell is written only with a format object, even a plain one.
int XlsxSheet::put_blank(const Place& at, uint8_t format) {
  return checked(worksheet_write_blank(at.sheet, at.row, at.column, number_format(format)));
}

int XlsxSheet::put_number(const Place& at, double value, uint8_t format) {
  // XLSX has no number for infinities and NaNs (1-2-3 keeps ERR and NA so).
  if (!std::isfinite(value))
    return checked(worksheet_write_formula(at.sheet, at.row, at.column, "=NA()", number_format(format)));
  return checked(worksheet_write_number(at.sheet, at.row, at.column, value, number_format(format)));
}

// An empty text becomes an empty cell that keeps the alignment.
int XlsxSheet::put_label(const Place& at, std::string_view text, char prefix) {
  xlsx::label_text_to_utf8(text, text_);
  return checked(worksheet_write_string(at.sheet, at.row, at.column, text_.c_str(), label_format(prefix)));
}

// Each column as wide as it was given or as its widest value shows,
// whichever is wider; one column range for each run of equal widths
// (ranges may not overlap).
bool XlsxSheet::apply_widths(lxw_worksheet* sheet) {
  std::array<int, xlsx::kColumns> widths{};
  for (size_t column = 0; column < widths.size(); ++column) {
    int given = givenWidths_[column] != 0 ? givenWidths_[column] : defaultWidth_;
    double widest = shownWidths_[column];
    int shown = widest > 0 ? static_cast<int>(std::ceil(widest * kSubstituteWidening + kCellMargins - 1e-9)) : 0;
    widths[column] = std::min(std::max(given, shown), xlsx::kMaxColumnWidth);
  }
  for (size_t first = 0; first < widths.size();) {
    size_t last = first;
    while (last + 1 < widths.size() && widths[last + 1] == widths[first]) ++last;
    if (worksheet_set_column(sheet, static_cast<lxw_col_t>(first), static_cast<lxw_col_t>(last), widths[first],
                             nullptr) != LXW_NO_ERROR)
      return false;
    first = last + 1;
  }
  return true;
}

// Its width is that of its CP932 form, whose characters take the columns
// the exact ones do (a geta mark for one CP932 lacks).
int XlsxSheet::write_unicode_label(int32_t row, int16_t column, std::string_view text, std::string_view utf8,
                                   char prefix) {
  if (inTitles_) return write_label(row, column, text, prefix);  // kept for the later sheets as CP932
  Place at{};
  if (!place(row, column, at)) return checked(LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE);
  note_width(column, xlsx::text_width(text));
  text_.assign(utf8);
  return checked(worksheet_write_string(at.sheet, at.row, at.column, text_.c_str(), label_format(prefix)));
}

// The TITLE rows' panes and autofilter: the sheet scrolls below the last
// TITLE row, which filters the rows under it across the used columns.
bool XlsxSheet::show_titles(const Sheet& sheet) {
  if (extent_.titleLastRow < extent_.titleFirstRow) return true;
  auto headingRow = static_cast<lxw_row_t>(extent_.titleLastRow);
  worksheet_freeze_panes(sheet.sheet, headingRow + 1, 0);
  if (!extent_.any) return true;
  return worksheet_autofilter(sheet.sheet, headingRow, static_cast<lxw_col_t>(extent_.firstColumn),
                              std::max(sheet.lastRow, headingRow),
                              static_cast<lxw_col_t>(extent_.lastColumn)) == LXW_NO_ERROR;
}

// The widths, headings and page setup every sheet has.
bool XlsxSheet::finish_sheet(const Sheet& sheet) {
  return apply_widths(sheet.sheet) && show_titles(sheet) &&
         xlsx::set_up_pages(sheet.sheet, title_, extent_.titleFirstRow, extent_.titleLastRow);
}

// The library keeps the finished rows in a scratch file of its directory
// and never checks its writes there: a write that failed (a file size limit,
// a disk that filled) would give a workbook with rows missing, and no error.
// Its error flag is looked at as each new row of a sheet begins, so that the
// run stops at the first failed write, and again, flushed, at the end.
bool XlsxSheet::rows_written(const Sheet& sheet) {
  std::FILE* rows = sheet.sheet->optimize_tmpfile;
  writeFailed_ = writeFailed_ || (rows && std::ferror(rows));
  return !writeFailed_;
}

bool XlsxSheet::rows_kept() const {
  for (const Sheet& sheet : sheets_) {
    std::FILE* rows = sheet.sheet->optimize_tmpfile;
    if (rows && (std::fflush(rows) != 0 || std::ferror(rows))) return false;
  }
  return true;
}

bool XlsxSheet::close() {
  if (!workbook_) return false;
  bool finished = true;
  for (const Sheet& sheet : sheets_) finished = finish_sheet(sheet) && finished;
  bool kept = rows_kept();
  if (!library_room()) {
    discard();
    return false;
  }
  lxw_error error = workbook_close(workbook_);  // releases the workbook in every case
  forget_workbook();
  scratch_.remove();
  // Whatever the library did not check shows in the file it left.
  return error == LXW_NO_ERROR && finished && kept && !failed_ && package_is_whole(path_, sheetCount_);
}

// A new format of the workbook in its font, bold for a TITLE cell.
lxw_format* XlsxSheet::new_format() {
  lxw_format* format = workbook_add_format(workbook_);
  if (format) set_workbook_font(format);
  if (format && inTitles_) format_set_bold(format);
  return format;
}

// A General number outside the TITLE rows takes the workbook's own default
// format, whose style is known: a format of its own would be looked up for
// every cell, only to be found the same as the default.
lxw_format* XlsxSheet::number_format(uint8_t formatByte) {
  lxw_format*& format = numberFormats_[static_cast<size_t>(inTitles_)][formatByte];
  if (!format) {
    std::string code = xlsx::number_format_code(xlsx::shown_format(formatByte, globalFormat_));
    if (code == "General" && !inTitles_) return format = default_format();
    format = new_format();
    if (format && code != "General") format_set_num_format(format, code.c_str());
  }
  return format;
}

// The format the library made first, which every cell without a format of
// its own shows.
lxw_format* XlsxSheet::default_format() const { return STAILQ_FIRST(workbook_->formats); }

lxw_format* XlsxSheet::label_format(char prefix) {
  auto alignment = static_cast<size_t>(xlsx::label_alignment(prefix));
  lxw_format*& format = labelFormats_[static_cast<size_t>(inTitles_)][alignment];
  if (!format) {
    format = new_format();
    if (format) format_set_align(format, kAlignments[alignment]);
  }
  return format;
}
