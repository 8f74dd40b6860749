// Every kind of number cpy2par writes, end to end: a copybook and its
// records made by an encoder of their own (copybook_records/make_records.py:
// Python's decimal, struct and cp037, IBM floats from exact fractions,
// edited pictures as COBOL prints them) go through cpy2par and hoshizu into
// CSV text and XLSX numbers that the encoder's values give.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>

#include "platform/cp932.h"
#include "support/conversion_fixture.h"
#include "support/process.h"
#include "support/xlsx_contents.h"

namespace {

const std::string kScript = std::string(HOSHIZU_SOURCE_DIR) + "/tests/cpy2par/copybook_records/make_records.py";
const std::string kCpy2par = std::string(HOSHIZU_BIN_DIR) + "/cpy2par";

}  // namespace

TEST(CopybookNumbers, ConvertFromTheCopybookToTheValuesOfAnIndependentEncoder) {
  ConversionRun run;
  if (run_process("/usr/bin/env", {"python3", kScript, run.dir().file("")}).status != 0)
    GTEST_SKIP() << "the records are made by python3, which this machine lacks";
  ProcessResult made = run_process(kCpy2par, {run.dir().file("book.cpy"), "-o", run.dir().file("book.par")});
  ASSERT_EQ(made.status, 0) << made.output;
  EXPECT_EQ(made.output, "");
  // Zoned, separate and leading signs, packed, binary, P scaling after and
  // before the digits, IBM and IEEE floats, edited pictures.
  EXPECT_EQ(run.dir().read("book.par").substr(0, 94),
            "E   Z2     M1   T    Y    P2   B   Z-3P+7B-2 H   H       I       R         R2     R          \n");

  ProcessResult result = run.run({"book.par", "in.dat", "out.csv"});
  ASSERT_EQ(result.status, 0) << cp932::to_utf8(result.output);
  EXPECT_TRUE(run.dir().read("out.csv") ==
              "\xEF\xBB\xBF"
              "REC-ID,ZONED-AMT,LEAD-SEP,TRAIL-SEP,LEAD-ZONE,PACKED-AMT,BIN-COUNT,THOUSANDS,MILLIONTHS,HUNDREDS,"
              "IBM-SHORT,IBM-LONG,IEEE-LONG,EDITED,EDITED-V,CURRENCY\n" +
                  run.dir().read("expected.csv"))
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
  EXPECT_EQ(compared, 16u * 31u);
}
