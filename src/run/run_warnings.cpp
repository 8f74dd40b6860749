/*
 * Tallies flawed cells by kind and over-long records during a run, then turns the tallies into
 * console lines. The noting calls only update counters and the first position seen, so printing
 * has to wait until the last row is written. Printing changes no tally, and the line counts it
 * returns let a caller add them up.
 */
#include "run/run_warnings.h"

#include <string>

#include "platform/console.h"
#include "sheet/cell_address.h"

namespace {

// Row counts from 0 but sheets number rows from 1, so row 4 is printed as 5.
std::string address(int32_t row, int16_t column) {
  return column_letters(static_cast<uint16_t>(column)) + std::to_string(static_cast<long>(row) + 1);
}

}  // namespace

void RunWarnings::note_cell(ValueFlaw flaw, int32_t row, int16_t column) {
  if (flaw == ValueFlaw::None) return;
  // The vector belongs to the caller and must outlive the noting, or be detached with nullptr
  // first.
  if (keptCells_) keptCells_->push_back({flaw, row, column});
  // None has no slot, so each flaw sits one below its enum value. A new flaw needs a larger array
  // and its own block in say().
  Tally& tally = cells_[static_cast<size_t>(flaw) - 1];
  // The old count is tested, so only the first cell noted sets the address, even if a later one
  // lies higher in the sheet.
  if (tally.cells++ == 0) {
    tally.firstRow = row;
    tally.firstColumn = column;
  }
}

void RunWarnings::note_long_record(long recordNumber) {
  if (longRecords_++ == 0) firstLongRecord_ = recordNumber;
}

// Blocks follow print order, not slot order, so the indexes jump.
int RunWarnings::say() const {
  int lines = 0;
  if (const Tally& kanji = cells_[0]; kanji.cells > 0) {
    SAY("警告：変換できない漢字コードを〓にしたセルが %ld 件あります（最初のセル：%s）\n", kanji.cells,
        address(kanji.firstRow, kanji.firstColumn).c_str());
    ++lines;
  }
  if (const Tally& bytes = cells_[2]; bytes.cells > 0) {
    SAY("警告：EBCDIC の表に文字のないバイトを空白にしたセルが %ld 件あります（最初のセル：%s）\n", bytes.cells,
        address(bytes.firstRow, bytes.firstColumn).c_str());
    ++lines;
  }
  if (const Tally& cut = cells_[7]; cut.cells > 0) {
    SAY("警告：項目の境目で切れた 2 バイト文字の半分を空白にしたセルが %ld 件あります（最初のセル：%s）\n", cut.cells,
        address(cut.firstRow, cut.firstColumn).c_str());
    ++lines;
  }
  if (const Tally& control = cells_[6]; control.cells > 0) {
    SAY("警告：EBCDIC の制御コードを表のとおりの制御文字（TAB、LF など）にしたセルが %ld "
        "件あります（最初のセル：%s）\n",
        control.cells, address(control.firstRow, control.firstColumn).c_str());
    ++lines;
  }
  if (const Tally& number = cells_[1]; number.cells > 0) {
    SAY("警告：数値として読めないデータを16進の文字列（X'...'）にしたセルが %ld 件あります（最初のセル：%s）\n",
        number.cells, address(number.firstRow, number.firstColumn).c_str());
    ++lines;
  }
  if (const Tally& dates = cells_[4]; dates.cells > 0) {
    SAY("警告：日付として読めない数字をそのまま数値にしたセルが %ld 件あります（最初のセル：%s）\n", dates.cells,
        address(dates.firstRow, dates.firstColumn).c_str());
    ++lines;
  }
  // Records have no cell address, so this line gives a record number, already counted from 1.
  if (longRecords_ > 0) {
    SAY("警告：項目定義（1 行目）より長いレコードが %ld 件あり、超えた部分は変換していません（最初のレコード：%ld）\n",
        longRecords_, firstLongRecord_);
    ++lines;
  }
  if (const Tally& scaled = cells_[5]; scaled.cells > 0) {
    SAY("警告：小数点のある数字を小数桁の指定でさらに小さくしたセルが %ld 件あります（最初のセル：%s）\n", scaled.cells,
        address(scaled.firstRow, scaled.firstColumn).c_str());
    ++lines;
  }
  if (const Tally& blank = cells_[3]; blank.cells > 0) {
    SAY("警告：空白だけの数値項目を 0 にしたセルが %ld 件あります（最初のセル：%s）\n", blank.cells,
        address(blank.firstRow, blank.firstColumn).c_str());
    ++lines;
  }
  return lines;
}

int RunWarnings::say_hints() const {
  // Slot 5 is the tally behind the decimal point warning in say(), so the hint appears only when
  // that warning does.
  if (cells_[5].cells == 0) return 0;
  SAY("ヒント：小数点が書かれた数字は、その位置で読んだ値が小数桁の指定でさらに 10 の小数桁乗分の 1 "
      "になります。書かれたとおりの値にするには、項目定義の小数桁の数字を消してください\n");
  return 1;
}
