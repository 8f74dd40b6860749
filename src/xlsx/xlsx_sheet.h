// An XLSX workbook, written with libxlsxwriter, that takes the same cells as
// the WJ2 worksheet file: labels decoded from Shift-JIS with their
// alignment, numbers with the number format their format byte shows,
// formatted empty cells, and the column widths.
//
// A sheet with TITLE rows shows them as headings: their cells bold, the
// panes frozen below the last of them, an autofilter on the last one across
// the used columns, and the rows repeated at the top of every printed page.
// Each column is as wide as the width it was given or the widest of its
// values as it shows them with room for a wider substitute font, whichever
// is wider (at most 255). Every cell is in the Japanese gothic Japanese
// spreadsheets default to (ＭＳ Ｐゴシック), bold in the TITLE rows. Every sheet
// prints landscape on A4, its columns fitted to the page's width, with the
// workbook's title in the header and "page / pages" in the footer. The
// workbook's title is the file's base name.
//
// Rows past the last row of a sheet continue on a new sheet, which begins
// with the rows above the data of the first (the TITLE rows, or the empty
// rows above LOCATE) and has the same widths, formats, panes, filter and
// page setup; the rows keep their order and none is dropped.
//
// The sheets are written in constant-memory mode: one row of each is kept
// in memory and rows must come in ascending order, so memory stays flat on
// large sheets. The file itself is written by close(); until then it is not
// touched.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "definition/conversion_definition.h"
#include "platform/scratch_directory.h"
#include "sheet/cell_sink.h"
#include "xlsx/xlsx_number_format.h"

class FileReplacement;
struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace xlsx {
// A sheet: rows 1..1048576; columns A..IV are those a worksheet has.
inline constexpr int32_t kRows = 1048576;
inline constexpr int16_t kColumns = 256;
// The rows of a workbook, its sheets together: as many as a run can count.
inline constexpr int32_t kWorkbookRows = std::numeric_limits<int32_t>::max();
// The width of a column without one of its own, as in a new worksheet.
inline constexpr uint8_t kDefaultColumnWidth = 10;
// The widest column a sheet can have.
inline constexpr int kMaxColumnWidth = 255;
}  // namespace xlsx

class XlsxSheet : public CellSink {
 public:
  // A workbook whose sheets hold sheetRows rows each (fewer than kRows only
  // to try continuation sheets on small ones).
  explicit XlsxSheet(int32_t sheetRows = xlsx::kRows) : sheetRows_(sheetRows) {}
  // A workbook that was not closed is dropped: its file is not written.
  ~XlsxSheet() override;
  XlsxSheet(const XlsxSheet&) = delete;
  XlsxSheet& operator=(const XlsxSheet&) = delete;

  // Starts the workbook that close() writes to path; its temporary files go
  // to a hidden directory of the run's own beside path (see
  // ScratchDirectory), its title is the base name of path.
  // Default-format cells show globalFormat. False when the workbook cannot
  // be started.
  [[nodiscard]] bool create(const std::string& path, uint8_t globalFormat = xlsx::kGeneralFormat);
  // The same for the workbook that commit puts in the place of output's
  // target (begun): written to its new file, the temporary files in the
  // directory its claim holds, the title from shownPath, the name the file
  // has once it is in place.
  [[nodiscard]] bool create(const FileReplacement& output, uint8_t globalFormat, const std::string& shownPath);
  bool is_open() const { return workbook_ != nullptr; }

  // Gives each column A..IV at least its width from widths (characters), or
  // defaultWidth where the entry is 0; close() widens the columns whose
  // values need more. False when no workbook was started.
  [[nodiscard]] bool set_column_widths(const ColumnWidths& widths, uint8_t defaultWidth = xlsx::kDefaultColumnWidth);

  // The cells, at rows 0..row_count()-1 and columns 0..kColumns-1, each row
  // at or after the one written last; rows past a sheet's last row go to
  // the sheets after it. Any other cell fails (-1) and so does close(). A
  // number that is not finite becomes the error value #N/A.
  int write_blank(int32_t row, int16_t column, uint8_t format) override;
  int write_integer(int32_t row, int16_t column, int16_t value, uint8_t format) override;
  int write_number(int32_t row, int16_t column, double value, uint8_t format) override;
  int write_label(int32_t row, int16_t column, std::string_view text, char prefix) override;
  // The cell holds utf8, the label's exact Unicode text.
  int write_unicode_label(int32_t row, int16_t column, std::string_view text, std::string_view utf8,
                          char prefix) override;
  // The TITLE rows must lie on the first sheet: while they are written, a
  // sheet's rows; after them, a workbook's (none past the first sheet when
  // the TITLE rows leave no row below them).
  int32_t row_count() const override;
  // The TITLE rows are kept, to begin the sheets after the first; the rows
  // above the data end with lastRow, also when there are none.
  void begin_titles(int32_t firstRow) override;
  void end_titles(int32_t lastRow) override;

  // A cell failed because a write of the library's scratch rows failed (a
  // full disk, a file size limit): not the cell, the file is at fault.
  bool write_failed() const { return writeFailed_; }

  // The sheets of the workbook begun last, also once it is closed: one, and
  // one more for each time the rows went past a sheet's last row.
  int sheet_count() const { return sheetCount_; }

  // Writes the workbook to its file and releases it. False when the file
  // could not be written or any cell failed before (the cells that were
  // written are in the file all the same).
  [[nodiscard]] bool close();

  // Releases a workbook that was not closed without writing its file.
  void discard();

 private:
  // Which columns hold cells, and which rows are TITLE rows.
  struct Extent {
    bool any = false;  // a cell has been written
    int16_t firstColumn = 0;
    int16_t lastColumn = 0;
    int32_t titleFirstRow = 0;
    int32_t titleLastRow = -1;  // below titleFirstRow: no TITLE rows
  };
  // One sheet of the workbook and the last row written in it.
  struct Sheet {
    lxw_worksheet* sheet = nullptr;
    uint32_t lastRow = 0;
  };
  // Where a cell goes: the sheet and its row there.
  struct Place {
    lxw_worksheet* sheet;
    uint32_t row;
    uint16_t column;
  };
  // A TITLE cell, kept to begin the sheets after the first.
  struct KeptCell {
    int32_t row;
    int16_t column;
    bool isLabel;
    uint8_t format;  // a number's or blank's format byte
    bool blank;      // a number cell without a number
    double value;
    std::string text;  // a label's CP932 bytes
    char prefix;
  };

  bool start(const std::string& path, uint8_t globalFormat, int directory, const std::string& name,
             const std::string& shownPath);
  void forget_workbook();  // after the workbook was released: its pointers are void
  bool set_title(const std::string& path);
  bool add_sheet();
  bool place(int32_t row, int16_t column, Place& place);
  bool reach_sheet(size_t index);
  bool begin_with_titles();
  int put_blank(const Place& at, uint8_t format);
  int put_number(const Place& at, double value, uint8_t format);
  int put_label(const Place& at, std::string_view text, char prefix);
  void keep_title(KeptCell cell);
  void note_width(int16_t column, double width);
  int checked(int error);
  bool finish_sheet(const Sheet& sheet);
  bool show_titles(const Sheet& sheet);
  bool apply_widths(lxw_worksheet* sheet);
  bool set_up_pages(lxw_worksheet* sheet);
  bool rows_written(const Sheet& sheet);
  bool rows_kept() const;
  lxw_format* number_format(uint8_t formatByte);
  lxw_format* label_format(char prefix);
  lxw_format* new_format();
  lxw_format* default_format() const;

  int32_t sheetRows_;
  lxw_workbook* workbook_ = nullptr;
  std::vector<Sheet> sheets_;  // the last is the one being written
  // By format byte or Alignment, [1] for TITLE cells (bold); made when first used.
  std::array<std::array<lxw_format*, 256>, 2> numberFormats_{};
  std::array<std::array<lxw_format*, 4>, 2> labelFormats_{};
  ScratchDirectory scratch_;  // the library's scratch files, a directory of the run's own
  std::string scratchName_;   // its name as the library takes it
  std::string path_;          // the file the workbook is written to
  std::string title_;  // the workbook's title property, UTF-8
  std::string text_;   // the label being written, UTF-8
  uint8_t globalFormat_ = xlsx::kGeneralFormat;
  int32_t lastRow_ = 0;    // of the workbook, its sheets together
  int32_t dataStart_ = 0;  // the first row below the TITLE rows, on every sheet
  bool inTitles_ = false;  // between begin_titles() and end_titles()
  Extent extent_;
  std::vector<KeptCell> titleCells_;
  ColumnWidths givenWidths_{};
  uint8_t defaultWidth_ = xlsx::kDefaultColumnWidth;
  std::array<double, xlsx::kColumns> shownWidths_{};  // the widest value of each column
  int sheetCount_ = 0;
  bool failed_ = false;
  bool writeFailed_ = false;
};
