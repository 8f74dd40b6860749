// Every kind of number cpy2par writes, end to end: a copybook and its
// records made by an encoder of their own (copybook_records/make_records.py:
// Python's decimal, struct and cp037, IBM floats from exact fractions,
// edited pictures as COBOL prints them), from a host and from an ASCII
// system, go through cpy2par and hoshizu into CSV text and XLSX numbers
// that the encoder's values give.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cp932.h"
#include "support/conversion_fixture.h"
#include "support/process.h"
#include "support/xlsx_contents.h"

namespace {

const std::string kScript = std::string(HOSHIZU_SOURCE_DIR) + "/tests/cpy2par/copybook_records/make_records.py";
const std::string kCpy2par = std::string(HOSHIZU_BIN_DIR) + "/cpy2par";

// Makes the copybook and records (of an ASCII system when ascii), writes
// the parameter file with cpy2par and the options, checks its ruler, and
// converts the records into CSV and XLSX, every cell compared.
void convert_encoded_records(bool ascii, const std::vector<std::string>& options, const std::string& ruler) {
  ConversionRun run;
  std::vector<std::string> script = {"python3", kScript, run.dir().file("")};
  if (ascii) script.push_back("ascii");
  if (run_process("/usr/bin/env", script).status != 0)
    GTEST_SKIP() << "the records are made by python3, which this machine lacks";
  std::vector<std::string> arguments = options;
  arguments.insert(arguments.end(), {run.dir().file("book.cpy"), "-o", run.dir().file("book.par")});
  ProcessResult made = run_process(kCpy2par, arguments);
  ASSERT_EQ(made.status, 0) << made.output;
  EXPECT_EQ(made.output, "");
  EXPECT_EQ(run.dir().read("book.par").substr(0, ruler.size() + 1), ruler + "\n");

  ProcessResult result = run.run({"book.par", "in.dat", "out.csv"});
  ASSERT_EQ(result.status, 0) << cp932::to_utf8(result.output);
  EXPECT_TRUE(run.dir().read("out.csv") == "\xEF\xBB\xBF" + run.dir().read("expected.csv"))
      << run.dir().read("out.csv");

  REQUIRE_XLSX_READER();
  result = run.run({"book.par", "in.dat", "out.xlsx"});
  ASSERT_EQ(result.status, 0) << cp932::to_utf8(result.output);
  XlsxContents contents;
  std::string error;
  ASSERT_TRUE(read_xlsx(run.dir().file("out.xlsx"), contents, error)) << error;
  std::istringstream cells(run.dir().read("cells.txt"));
  size_t compared = 0;
  for (std::string reference, kind, want; cells >> reference >> kind >> want; ++compared) {
    const XlsxCell& cell = contents.cells[reference];
    if (kind == "s") {
      EXPECT_EQ(cell.text, want) << reference;
      continue;
    }
    ASSERT_EQ(cell.kind, 'n') << reference;
    double value = std::strtod(want.c_str(), nullptr);
    // The workbook holds 16 significant digits of the double.
    EXPECT_NEAR(cell.number, value, std::abs(value) * 1e-15) << reference;
  }
  EXPECT_EQ(compared, contents.cells.size());
  EXPECT_GT(compared, 31u * 8u);
}

}  // namespace

// Zoned, separate and leading signs, packed, binary, P scaling after and
// before the digits, IBM and IEEE floats, edited pictures.
TEST(CopybookNumbers, HostRecordsConvertToTheValuesOfAnIndependentEncoder) {
  convert_encoded_records(
      false, {}, "E   Z2     M1   T    Y    P2   B   Z-3P+7B-2 H   H       I   I       R         R2     R          ");
}

// ASCII digits and signs, unsigned numbers and edited pictures as N, and
// COMP-2 compiled as an IEEE float.
TEST(CopybookNumbers, AsciiRecordsConvertToTheValuesOfAnIndependentEncoder) {
  convert_encoded_records(true, {"--ascii", "--float=ieee"}, "K   N2     M1   T    P2   N-3I       N         N2     ");
}
