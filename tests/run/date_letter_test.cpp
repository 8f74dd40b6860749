// The date letter D end to end: the same records to a workbook, a CSV file
// and a worksheet, read back by openpyxl, byte for byte, by wj2cat and by
// SheetJS; every date form, HEAD items, and digits that are no date, kept
// as plain numbers and counted.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cp932.h"
#include "support/conversion_fixture.h"
#include "support/record_fixture.h"
#include "support/sheetjs_reader.h"
#include "support/strict_worksheet.h"
#include "support/xlsx_contents.h"

namespace {

using fixture::binary;
using fixture::packed;
using fixture::zoned;

// Z8 YYYYMMDD, Z7 CYYMMDD, Z6 YYMMDD, P4 CYYMMDD, P5 and U4 by their
// values' digits, N8 YYYYMMDD; the first eight bytes of record 1 lead every
// row as a HEAD1 date.
const std::string kParameters = fixture::parameter_file({
    "Z       Z      Z     P   P    N       U   ",
    "D       D      D     D   D    D       D",
    "HEAD1=1 0 8 Z D",
});

std::string record(long long z8, long long z7, long long z6, long long p4, long long p5, const std::string& n8,
                   long long u4) {
  return zoned(z8, 8) + zoned(z7, 7) + zoned(z6, 6) + packed(p4, 4) + packed(p5, 5) + n8 + binary(u4, 4);
}

const std::string kInput = record(20261102, 1261102, 261102, 1261102, 20261102, "20261102", 20261102) +
                           record(19000101, 991231, 991231, 991231, 1261102, "19991231", 261102) +
                           // No days: zeros, C 2, month 13, nines, and 0 again.
                           record(0, 2261102, 261332, 2261102, 99999999, "20261332", 0);

// The cells of the three rows as CSV shows them.
const char* const kRows[] = {
    "2026-11-02,2026-11-02,2026-11-02,2026-11-02,2026-11-02,2026-11-02,2026-11-02,2026-11-02",
    "2026-11-02,1900-01-01,1999-12-31,1999-12-31,1999-12-31,2026-11-02,1999-12-31,2026-11-02",
    "2026-11-02,0,2261102,261332,2261102,99999999,20261332,0",
};

const std::string kWarning = "警告：日付として読めない数字をそのまま数値にしたセルが 7 件あります（最初のセル：B3）\n";

std::string expected_csv() {
  std::string csv;
  for (const char* row : kRows) csv += std::string(row) + "\n";
  return csv;
}

class DateLetter : public testing::Test {
 protected:
  ProcessResult convert(const std::string& output) {
    run.dir().write("p.par", kParameters);
    run.dir().write("in.dat", kInput);
    return run.run({"p.par", "in.dat", output});
  }
  void expect_finished(const ProcessResult& result) {
    EXPECT_EQ(result.status, 0) << cp932::to_utf8(result.output);
    EXPECT_EQ(result.output, cp932::from_utf8(finished_run_text(3, 3) + kWarning)) << cp932::to_utf8(result.output);
  }

  ConversionRun run;
};

// The cells of the rows by address, in CSV's form (the serial of a date as its day).
std::map<std::string, std::string> csv_cells() {
  std::map<std::string, std::string> cells;
  for (int row = 0; row < 3; ++row) {
    std::istringstream fields(kRows[row]);
    char column = 'A';
    for (std::string field; std::getline(fields, field, ',');)
      cells[std::string(1, column++) + std::to_string(row + 1)] = field;
  }
  return cells;
}

// A day's serial (1 is 1900-01-01), or -1 for a field that is no day.
long serial_of(const std::string& field) {
  static const std::map<std::string, long> kSerials = {{"2026-11-02", 46328}, {"1900-01-01", 1}, {"1999-12-31", 36525}};
  auto found = kSerials.find(field);
  return found == kSerials.end() ? -1 : found->second;
}

}  // namespace

TEST_F(DateLetter, ACsvFileShowsTheDaysAndThePlainNumbers) {
  ProcessResult result = convert("out.csv");
  expect_finished(result);
  EXPECT_EQ(run.dir().read("out.csv"), "\xEF\xBB\xBF" + expected_csv());
}

TEST_F(DateLetter, AWorksheetHoldsTheSerialsInTheDateFormatAndWj2catListsTheDays) {
  ProcessResult result = convert("out.wj2");
  expect_finished(result);
  std::string sheet = run.sheet();
  ASSERT_TRUE(sheet::strictly_valid(sheet));
  std::map<std::string, std::string> expected;
  for (const auto& [address, field] : csv_cells()) {
    long serial = serial_of(field);
    expected[address] = serial > 0 ? std::to_string(serial) + " #F2" : field + " #FF";
  }
  std::map<std::string, std::string> seen;
  for (const std::string& line : sheet::cell_lines(sheet))
    seen[line.substr(0, line.find(' '))] = line.substr(line.find(' ') + 1);
  EXPECT_EQ(seen, expected);
  // Every date is a NUMBER record, the serial 1 of 1900-01-01 too.
  int dateNumbers = 0;
  for (const sheet::Record& record : sheet::records_of(sheet)) {
    bool dated = !record.data.empty() && static_cast<uint8_t>(record.data[0]) == 0xF2;
    if (dated) {
      EXPECT_EQ(record.type, 0x000E);
    }
    dateNumbers += dated ? 1 : 0;
  }
  EXPECT_EQ(dateNumbers, 17);
  ProcessResult listing = run_process(std::string(HOSHIZU_BIN_DIR) + "/wj2cat", {run.dir().file("out.wj2")});
  ASSERT_EQ(listing.status, 0);
  EXPECT_EQ(listing.output, expected_csv());
}

TEST_F(DateLetter, SheetJsReadsTheWorksheetsDatesAsDates) {
  ASSERT_EQ(convert("out.wj2").status, 0);
  std::string lines, skipReason;
  if (!read_with_sheetjs(run.dir().file("out.wj2"), lines, skipReason)) GTEST_SKIP() << skipReason;
  std::map<std::string, std::string> seen;
  std::istringstream in(lines);
  for (std::string line; std::getline(in, line);)
    seen[line.substr(0, line.find('\t'))] = line.substr(line.find('\t') + 1);
  // SheetJS gives a date format its own pattern, m/d/yy.
  EXPECT_EQ(seen["B1"], "n\t46328\tm/d/yy\t11/2/26");
  EXPECT_EQ(seen["B2"], "n\t1\tm/d/yy\t1/1/00");
  EXPECT_EQ(seen["C2"], "n\t36525\tm/d/yy\t12/31/99");
  EXPECT_EQ(seen["A3"], "n\t46328\tm/d/yy\t11/2/26");
  EXPECT_EQ(seen["B3"], "n\t0");
  EXPECT_EQ(seen["G3"], "n\t20261332");
}

TEST_F(DateLetter, OpenpyxlReadsEveryDateOfAWorkbookAsADateWithItsFormat) {
  REQUIRE_XLSX_READER();
  ProcessResult result = convert("out.xlsx");
  expect_finished(result);
  XlsxContents contents;
  std::string error;
  ASSERT_TRUE(read_xlsx(run.dir().file("out.xlsx"), contents, error)) << error;
  std::map<std::string, XlsxCell> expected;
  const std::map<std::string, std::string> kDays = {{"2026-11-02", "datetime.datetime(2026, 11, 2, 0, 0)"},
                                                    {"1900-01-01", "datetime.datetime(1900, 1, 1, 0, 0)"},
                                                    {"1999-12-31", "datetime.datetime(1999, 12, 31, 0, 0)"}};
  for (const auto& [address, field] : csv_cells()) {
    auto day = kDays.find(field);
    expected[address] = day != kDays.end() ? XlsxCell{'o', day->second, 0.0, "yyyy/mm/dd", "-"}
                                           : XlsxCell{'n', "", std::stod(field), "General", "-"};
  }
  EXPECT_EQ(contents.cells, expected);
  // Date columns are wide enough for yyyy/mm/dd.
  for (size_t column = 0; column < 8; ++column) EXPECT_GE(contents.widths[column], 10) << column;
}
