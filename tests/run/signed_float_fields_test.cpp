// Zoned numbers with separate and leading signs (M, T, Y) and IBM and IEEE
// floats (H, I) end to end: records written by an encoder of their own
// (signed_float_fields/make_records.py: decimal digits, Python's struct,
// IBM floats from exact fractions) convert to the CSV text and the XLSX
// numbers their values give, and their bytes that are no number to labels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cp932.h"
#include "support/conversion_fixture.h"
#include "support/process.h"
#include "support/xlsx_contents.h"

namespace {

const std::string kScript = std::string(HOSHIZU_SOURCE_DIR) + "/tests/run/signed_float_fields/make_records.py";

// The records, the parameter file and the expected CSV text in the run's
// directory; false when no python3 runs the encoder.
bool make_records(const ConversionRun& run) {
  ProcessResult made = run_process("/usr/bin/env", {"python3", kScript, run.dir().file("")});
  return made.status == 0;
}

std::vector<std::vector<std::string>> csv_cells(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::stringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    rows.emplace_back();
    std::stringstream cells(line);
    for (std::string cell; std::getline(cells, cell, ',');) rows.back().push_back(cell);
  }
  return rows;
}

std::string column_name(size_t column) { return std::string(1, static_cast<char>('A' + column)); }

}  // namespace

TEST(SignedAndFloatFields, ConvertToTheValuesOfAnIndependentEncoder) {
  ConversionRun run;
  if (!make_records(run)) GTEST_SKIP() << "the records are made by python3, which this machine lacks";
  ProcessResult result = run.run({"p.par", "in.dat", "out.csv"});
  ASSERT_EQ(result.status, 0) << cp932::to_utf8(result.output);
  std::string expected = run.dir().read("expected.csv");
  EXPECT_TRUE(run.dir().read("out.csv") == "\xEF\xBB\xBF" + expected) << run.dir().read("out.csv");
  // The five fields of the last record that are no number are counted.
  EXPECT_NE(cp932::to_utf8(result.output).find("セルが 5 件あります（最初のセル：A41）"), std::string::npos)
      << cp932::to_utf8(result.output);

  REQUIRE_XLSX_READER();
  ASSERT_EQ(run.run({"p.par", "in.dat", "out.xlsx"}).status, 0);
  XlsxContents contents;
  std::string error;
  ASSERT_TRUE(read_xlsx(run.dir().file("out.xlsx"), contents, error)) << error;
  auto rows = csv_cells(run.dir().read("values.txt"));
  for (size_t row = 0; row < rows.size(); ++row) {
    for (size_t column = 0; column < rows[row].size(); ++column) {
      const std::string& want = rows[row][column];
      const XlsxCell& cell = contents.cells[column_name(column) + std::to_string(row + 1)];
      if (want.rfind("X'", 0) == 0) {
        EXPECT_EQ(cell.text, want);
        continue;
      }
      ASSERT_EQ(cell.kind, 'n') << row << " " << column;
      double value = std::strtod(want.c_str(), nullptr);
      // The workbook writes 16 significant digits.
      EXPECT_NEAR(cell.number, value, std::abs(value) * 1e-15) << row << " " << column;
    }
  }
}
