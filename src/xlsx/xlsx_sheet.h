// An XLSX workbook of one sheet, written with libxlsxwriter, that takes the
// same cells as the WJ2 worksheet file: labels decoded from Shift-JIS with
// their alignment, numbers with the number format their format byte shows,
// formatted empty cells, and the column widths.
//
// A sheet with TITLE rows shows them as headings: their cells bold, the
// panes frozen below the last of them, and an autofilter on the last one
// across the used columns. The workbook's title is the file's base name.
//
// The sheet is written in constant-memory mode: one row is kept in memory
// and rows must come in ascending order, so memory stays flat on large
// sheets. The file itself is written by close(); until then it is not
// touched.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "definition/conversion_definition.h"
#include "sheet/cell_sink.h"
#include "xlsx/xlsx_number_format.h"

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace xlsx {
// The sheet: rows 1..1048576; columns A..IV are those a worksheet has.
inline constexpr int32_t kRows = 1048576;
inline constexpr int16_t kColumns = 256;
// The width of a column without one of its own, as in a new worksheet.
inline constexpr uint8_t kDefaultColumnWidth = 10;
}  // namespace xlsx

class XlsxSheet : public CellSink {
 public:
  XlsxSheet() = default;
  // A workbook that was not closed is dropped: its file is not written.
  ~XlsxSheet() override;
  XlsxSheet(const XlsxSheet&) = delete;
  XlsxSheet& operator=(const XlsxSheet&) = delete;

  // Starts the workbook that close() writes to path; its temporary files go
  // to the directory of path, its title is the base name of path.
  // Default-format cells show globalFormat. False when the workbook cannot
  // be started.
  // The title comes from finalPath instead when given: the name the file
  // will have once it is put in place.
  [[nodiscard]] bool create(const std::string& path, uint8_t globalFormat = xlsx::kGeneralFormat,
                            const std::string& finalPath = "");
  bool is_open() const { return workbook_ != nullptr; }

  // Gives each column A..IV its width from widths (characters), or
  // defaultWidth where the entry is 0. False when the sheet refuses one.
  [[nodiscard]] bool set_column_widths(const ColumnWidths& widths, uint8_t defaultWidth = xlsx::kDefaultColumnWidth);

  // The cells, at rows 0..kRows-1 and columns 0..kColumns-1, each row at or
  // after the one written last. Any other cell fails (-1) and so does close().
  // A number that is not finite becomes the error value #N/A.
  int write_blank(int32_t row, int16_t column, uint8_t format) override;
  int write_integer(int32_t row, int16_t column, int16_t value, uint8_t format) override;
  int write_number(int32_t row, int16_t column, double value, uint8_t format) override;
  int write_label(int32_t row, int16_t column, std::string_view text, char prefix) override;
  int32_t row_count() const override { return xlsx::kRows; }
  void begin_titles(int32_t firstRow) override;
  void end_titles(int32_t lastRow) override;

  // Writes the workbook to its file and releases it. False when the file
  // could not be written or any cell failed before (the cells that were
  // written are in the file all the same).
  [[nodiscard]] bool close();

  // Releases a workbook that was not closed without writing its file.
  void discard();

 private:
  // Which rows and columns hold cells, and which rows are TITLE rows.
  struct Extent {
    bool any = false;  // a cell has been written
    int16_t firstColumn = 0;
    int16_t lastColumn = 0;
    int32_t titleFirstRow = 0;
    int32_t titleLastRow = -1;  // below titleFirstRow: no TITLE rows
  };

  void forget_workbook();  // after the workbook was released: its pointers are void
  bool set_title(const std::string& path);
  bool take_cell(int32_t row, int16_t column);
  int checked(int error);
  bool show_titles();
  bool rows_kept() const;
  lxw_format* number_format(uint8_t formatByte);
  lxw_format* label_format(char prefix);
  lxw_format* new_format();

  lxw_workbook* workbook_ = nullptr;
  lxw_worksheet* sheet_ = nullptr;
  // By format byte or Alignment, [1] for TITLE cells (bold); made when first used.
  std::array<std::array<lxw_format*, 256>, 2> numberFormats_{};
  std::array<std::array<lxw_format*, 4>, 2> labelFormats_{};
  std::string temporaryDirectory_;
  std::string title_;  // the workbook's title property, UTF-8
  std::string text_;   // the label being written, UTF-8
  uint8_t globalFormat_ = xlsx::kGeneralFormat;
  int32_t lastRow_ = 0;
  bool inTitles_ = false;  // between begin_titles() and end_titles()
  Extent extent_;
  bool failed_ = false;
};
