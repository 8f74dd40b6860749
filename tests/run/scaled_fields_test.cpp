// Number fields scaled by a signed decimals setting, end to end: "-n"
// moves the point n places right of the last digit (COBOL's 9(3)PPP),
// "+n" gives n decimals beyond the digits (PPP9(3)); the CSV shows the
// values the digits so scaled have, a long one with all its digits.
#include <gtest/gtest.h>

#include <string>

#include "platform/cp932.h"
#include "support/conversion_fixture.h"

TEST(ScaledFields, ThePointMovesRightOrPastTheDigits) {
  ConversionRun run;
  run.dir().write("p.par", "Z-3Z+6P-2N-1 B-3 Z-9" + std::string(14, ' ') + "\n");
  std::string record = std::string("\xF1\xF2\xF3") + "\xF1\xF2\xD3" + "\x12\x34\x5C" + " 1.5" +
                       std::string("\x00\x00\x00\x07", 4) + "\xF1\xF2\xF3\xF4\xF5\xF6\xF7\xF8\xF9" +
                       "\xF0\xF1\xF2\xF3\xF4\xF5\xF6\xF7";
  run.dir().write("in.dat", record + std::string("\x40\x40\x40", 3) + record.substr(3));
  ProcessResult result = run.run({"p.par", "in.dat", "out.csv"});
  ASSERT_EQ(result.status, 0) << cp932::to_utf8(result.output);
  EXPECT_EQ(run.dir().read("out.csv"),
            "\xEF\xBB\xBF"
            "123000,-0.000123,1234500,15,7000,12345678901234567000000000\n"
            "0,-0.000123,1234500,15,7000,12345678901234567000000000\n");
}
