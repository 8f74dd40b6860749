// A run of more records than one XLSX sheet holds, end to end: the rows go
// on in a second sheet that begins with the TITLE row, none is dropped (the
// workbook's XML is read back row by row), the console says how many sheets
// were written, and the memory the run takes does not grow with its rows.
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/cp932.h"
#include "support/conversion_fixture.h"
#include "support/record_fixture.h"
#include "support/sheet_fixture.h"
#include "support/xlsx_contents.h"

namespace {

constexpr int kValues = 100000;  // record i holds i % kValues

// Records of 7 bytes: "AB" in EBCDIC and a zoned value.
std::string records(int count) {
  std::string input;
  input.reserve(static_cast<size_t>(count) * 7);
  for (int i = 0; i < count; ++i) input += fixture::ebcdic("AB", 2) + fixture::zoned(i % kValues, 5);
  return input;
}

// The sum of the values of records first..last-1.
double value_sum(long first, long last) {
  double sum = 0;
  for (long i = first; i < last; ++i) sum += static_cast<double>(i % kValues);
  return sum;
}

// The largest resident set of any child waited for so far, in kilobytes.
long children_peak_kilobytes() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  return usage.ru_maxrss;
}

// The "sheet" lines of tests/xlsx/sheet_rows.py, fields split at tabs.
std::vector<std::vector<std::string>> sheet_lines(const std::string& path) {
  ProcessResult scan = run_process(openpyxl_python(), {HOSHIZU_SOURCE_DIR "/tests/xlsx/sheet_rows.py", path});
  EXPECT_EQ(scan.status, 0) << scan.output;
  std::vector<std::vector<std::string>> lines;
  std::istringstream in(scan.output);
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> fields;
    std::istringstream split(line);
    for (std::string field; std::getline(split, field, '\t');) fields.push_back(field);
    lines.push_back(fields);
  }
  return lines;
}

TEST(XlsxSheetRows, MoreRecordsThanASheetHoldsGoOnInASecondSheetWithTheTitleRow) {
  REQUIRE_XLSX_READER();
  const std::string parameterFile = fixture::parameter_file({"E Z    ", "TITLE", "K K", "", "HD ZZ"});
  auto convert = [&](ConversionRun& run, int count) {
    run.dir().write("p.par", parameterFile);
    run.dir().write("in.dat", records(count));
    return run.run({"p.par", "in.dat", "out.xlsx"});
  };
  ConversionRun small;
  ASSERT_EQ(convert(small, 120000).status, 0);
  long smallPeak = children_peak_kilobytes();
  ConversionRun run;
  ProcessResult result = convert(run, 1200000);
  long largePeak = children_peak_kilobytes();
  ASSERT_EQ(result.status, 0) << cp932::to_utf8(result.output);
  EXPECT_EQ(result.output, cp932::from_utf8(finished_run_text(1200000, 1200000) +
                                            "出力シート数 [ 2 ]（１シートは１０４８５７６行まで）\n"));
  // Ten times the rows in about the same memory.
  EXPECT_LT(largePeak, smallPeak + 16 * 1024) << smallPeak << " KB, then " << largePeak << " KB";

  // The first sheet: the TITLE row and 1,048,575 records; the second: the
  // TITLE row again and the 151,425 records left. Both frozen and filtered.
  std::vector<std::vector<std::string>> sheets = sheet_lines(run.dir().file("out.xlsx"));
  ASSERT_EQ(sheets.size(), 2u);
  const long firstSheetRecords = 1048575;
  std::vector<std::string> expected[] = {
      {"sheet", "0", "1048576", "1", "1048576", "2097152", "", "HD| ZZ", "A2", "A1:B1048576"},
      {"sheet", "1", "151426", "1", "151426", "302852", "", "HD| ZZ", "A2", "A1:B151426"},
  };
  double sums[] = {value_sum(0, firstSheetRecords), value_sum(firstSheetRecords, 1200000)};
  for (size_t index = 0; index < 2; ++index) {
    ASSERT_EQ(sheets[index].size(), expected[index].size()) << index;
    EXPECT_DOUBLE_EQ(std::stod(sheets[index][6]), sums[index]) << index;
    sheets[index][6] = "";
    EXPECT_EQ(sheets[index], expected[index]) << index;
  }
}

}  // namespace
