// libxlsxwriter, loaded when a workbook is first made. The program is not
// linked with the library: a WJ2 run then never loads it (nor its ZIP,
// zlib and crypto libraries), which keeps the start of every run short.
//
// The functions the XLSX writer calls are defined here under the library's
// own names and forward to the library's. Until it is loaded none of them
// can be reached but workbook_new_opt, which loads it and gives nullptr
// when it cannot: the writer then reports that the workbook could not be
// created, as for any other failure to create it. A function the writer
// starts to call that is missing here fails the link.
//
// The check of a finished workbook reads it with zlib, which the library
// brings along: its few functions are forwarded the same way.
#include <dlfcn.h>
#include <xlsxwriter.h>
#include <zlib.h>

namespace {

void* library() {
  static void* handle = dlopen(HOSHIZU_XLSXWRITER_SONAME, RTLD_NOW | RTLD_LOCAL);
  return handle;
}

// The library's function of that name, or nullptr.
template <typename Function>
Function* find(const char* name) {
  void* handle = library();
  return handle ? reinterpret_cast<Function*>(dlsym(handle, name)) : nullptr;
}

// The library's own function of each name, looked up once.
#define HOSHIZU_LIBRARY_FUNCTION(name) \
  static auto* const real = find<decltype(::name)>(#name)

}  // namespace

extern "C" {

lxw_workbook* workbook_new_opt(const char* filename, lxw_workbook_options* options) {
  HOSHIZU_LIBRARY_FUNCTION(workbook_new_opt);
  return real ? real(filename, options) : nullptr;
}

void lxw_workbook_free(lxw_workbook* workbook) {
  HOSHIZU_LIBRARY_FUNCTION(lxw_workbook_free);
  if (real) real(workbook);
}

lxw_format* workbook_add_format(lxw_workbook* workbook) {
  HOSHIZU_LIBRARY_FUNCTION(workbook_add_format);
  return real ? real(workbook) : nullptr;
}

lxw_worksheet* workbook_add_worksheet(lxw_workbook* workbook, const char* sheetname) {
  HOSHIZU_LIBRARY_FUNCTION(workbook_add_worksheet);
  return real ? real(workbook, sheetname) : nullptr;
}

lxw_error workbook_close(lxw_workbook* workbook) {
  HOSHIZU_LIBRARY_FUNCTION(workbook_close);
  return real ? real(workbook) : LXW_ERROR_NULL_PARAMETER_IGNORED;
}

lxw_error worksheet_set_column(lxw_worksheet* worksheet, lxw_col_t firstColumn, lxw_col_t lastColumn, double width,
                               lxw_format* format) {
  HOSHIZU_LIBRARY_FUNCTION(worksheet_set_column);
  return real ? real(worksheet, firstColumn, lastColumn, width, format) : LXW_ERROR_NULL_PARAMETER_IGNORED;
}

lxw_error worksheet_write_blank(lxw_worksheet* worksheet, lxw_row_t row, lxw_col_t column, lxw_format* format) {
  HOSHIZU_LIBRARY_FUNCTION(worksheet_write_blank);
  return real ? real(worksheet, row, column, format) : LXW_ERROR_NULL_PARAMETER_IGNORED;
}

lxw_error worksheet_write_formula(lxw_worksheet* worksheet, lxw_row_t row, lxw_col_t column, const char* formula,
                                  lxw_format* format) {
  HOSHIZU_LIBRARY_FUNCTION(worksheet_write_formula);
  return real ? real(worksheet, row, column, formula, format) : LXW_ERROR_NULL_PARAMETER_IGNORED;
}

lxw_error worksheet_write_number(lxw_worksheet* worksheet, lxw_row_t row, lxw_col_t column, double number,
                                 lxw_format* format) {
  HOSHIZU_LIBRARY_FUNCTION(worksheet_write_number);
  return real ? real(worksheet, row, column, number, format) : LXW_ERROR_NULL_PARAMETER_IGNORED;
}

lxw_error worksheet_write_string(lxw_worksheet* worksheet, lxw_row_t row, lxw_col_t column, const char* string,
                                 lxw_format* format) {
  HOSHIZU_LIBRARY_FUNCTION(worksheet_write_string);
  return real ? real(worksheet, row, column, string, format) : LXW_ERROR_NULL_PARAMETER_IGNORED;
}

void format_set_num_format(lxw_format* format, const char* numberFormat) {
  HOSHIZU_LIBRARY_FUNCTION(format_set_num_format);
  if (real) real(format, numberFormat);
}

void format_set_align(lxw_format* format, uint8_t alignment) {
  HOSHIZU_LIBRARY_FUNCTION(format_set_align);
  if (real) real(format, alignment);
}

void format_set_font_name(lxw_format* format, const char* fontName) {
  HOSHIZU_LIBRARY_FUNCTION(format_set_font_name);
  if (real) real(format, fontName);
}

void format_set_font_family(lxw_format* format, uint8_t value) {
  HOSHIZU_LIBRARY_FUNCTION(format_set_font_family);
  if (real) real(format, value);
}

void format_set_bold(lxw_format* format) {
  HOSHIZU_LIBRARY_FUNCTION(format_set_bold);
  if (real) real(format);
}

lxw_error workbook_set_properties(lxw_workbook* workbook, lxw_doc_properties* properties) {
  HOSHIZU_LIBRARY_FUNCTION(workbook_set_properties);
  return real ? real(workbook, properties) : LXW_ERROR_NULL_PARAMETER_IGNORED;
}

lxw_error worksheet_autofilter(lxw_worksheet* worksheet, lxw_row_t firstRow, lxw_col_t firstColumn, lxw_row_t lastRow,
                               lxw_col_t lastColumn) {
  HOSHIZU_LIBRARY_FUNCTION(worksheet_autofilter);
  return real ? real(worksheet, firstRow, firstColumn, lastRow, lastColumn) : LXW_ERROR_NULL_PARAMETER_IGNORED;
}

void worksheet_freeze_panes(lxw_worksheet* worksheet, lxw_row_t row, lxw_col_t column) {
  HOSHIZU_LIBRARY_FUNCTION(worksheet_freeze_panes);
  if (real) real(worksheet, row, column);
}

void worksheet_set_landscape(lxw_worksheet* worksheet) {
  HOSHIZU_LIBRARY_FUNCTION(worksheet_set_landscape);
  if (real) real(worksheet);
}

void worksheet_set_paper(lxw_worksheet* worksheet, uint8_t paperType) {
  HOSHIZU_LIBRARY_FUNCTION(worksheet_set_paper);
  if (real) real(worksheet, paperType);
}

void worksheet_fit_to_pages(lxw_worksheet* worksheet, uint16_t width, uint16_t height) {
  HOSHIZU_LIBRARY_FUNCTION(worksheet_fit_to_pages);
  if (real) real(worksheet, width, height);
}

lxw_error worksheet_repeat_rows(lxw_worksheet* worksheet, lxw_row_t firstRow, lxw_row_t lastRow) {
  HOSHIZU_LIBRARY_FUNCTION(worksheet_repeat_rows);
  return real ? real(worksheet, firstRow, lastRow) : LXW_ERROR_NULL_PARAMETER_IGNORED;
}

lxw_error worksheet_set_header(lxw_worksheet* worksheet, const char* string) {
  HOSHIZU_LIBRARY_FUNCTION(worksheet_set_header);
  return real ? real(worksheet, string) : LXW_ERROR_NULL_PARAMETER_IGNORED;
}

lxw_error worksheet_set_footer(lxw_worksheet* worksheet, const char* string) {
  HOSHIZU_LIBRARY_FUNCTION(worksheet_set_footer);
  return real ? real(worksheet, string) : LXW_ERROR_NULL_PARAMETER_IGNORED;
}

int inflateInit2_(z_streamp stream, int windowBits, const char* version, int streamSize) {
  HOSHIZU_LIBRARY_FUNCTION(inflateInit2_);
  return real ? real(stream, windowBits, version, streamSize) : Z_VERSION_ERROR;
}

int inflate(z_streamp stream, int flush) {
  HOSHIZU_LIBRARY_FUNCTION(inflate);
  return real ? real(stream, flush) : Z_STREAM_ERROR;
}

int inflateEnd(z_streamp stream) {
  HOSHIZU_LIBRARY_FUNCTION(inflateEnd);
  return real ? real(stream) : Z_STREAM_ERROR;
}

uLong crc32(uLong crc, const Bytef* bytes, uInt length) {
  HOSHIZU_LIBRARY_FUNCTION(crc32);
  return real ? real(crc, bytes, length) : 0;
}

}  // extern "C"
