// The output's format comes from its name alone.
#include "run/output_choice.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "csv/csv_output.h"
#include "wj2/wj2_output.h"
#include "xlsx/xlsx_output.h"

namespace {

struct NameCase {
  const char* name;
  const char* path;
  bool workbook;
};

// The false rows put xlsx in a directory, before another extension or after no point, so a search
// of the whole path or a match on the bare letters would fail here.
const NameCase kNames[] = {
    {"Xlsx", "out.xlsx", true},
    {"UpperCase", "DIR/OUT.XLSX", true},
    {"MixedCase", "out.XlSx", true},
    {"OnlyTheExtension", ".xlsx", true},
    {"Wj2", "out.wj2", false},
    {"XlsxInTheDirectoryOnly", "book.xlsx/out.wj2", false},
    {"XlsxBeforeAnotherExtension", "out.xlsx.wj2", false},
    {"NoPoint", "outxlsx", false},
    {"NoExtension", "out", false},
};

// GoogleTest finds this overload by argument-dependent lookup and shows the row's name in messages
// instead of the struct's bytes.
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class OutputChoice : public testing::TestWithParam<NameCase> {};

TEST_P(OutputChoice, FollowsTheNameEnding) {
  // Declared before output, the buffer is destroyed after it, so the reference handed to
  // make_sheet_output stays valid while output lives.
  auto buffer = std::make_unique<WorkBuffer>();
  std::unique_ptr<SheetOutput> output = make_sheet_output(GetParam().path, *buffer);
  ASSERT_NE(output, nullptr);
  // Both casts are checked, so a false row must give a Wj2Output and not just something other than
  // a workbook.
  EXPECT_EQ(dynamic_cast<XlsxOutput*>(output.get()) != nullptr, GetParam().workbook);
  EXPECT_EQ(dynamic_cast<Wj2Output*>(output.get()) != nullptr, !GetParam().workbook);
}

INSTANTIATE_TEST_SUITE_P(Names, OutputChoice, testing::ValuesIn(kNames),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(OutputChoiceCsv, ANameEndingInCsvInAnyCaseGetsCsvAndNoOtherDoes) {
  auto buffer = std::make_unique<WorkBuffer>();
  struct {
    const char* path;
    bool csv;
  } cases[] = {{"out.csv", true},      {"DIR/OUT.CSV", true},  {"out.CsV", true},     {".csv", true},
               {"out.csv.wj2", false}, {"outcsv", false},      {"out.csvx", false},   {"out.xlsx", false}};
  for (const auto& c : cases) {
    std::unique_ptr<SheetOutput> output = make_sheet_output(c.path, *buffer);
    // The path is streamed because the loop would not otherwise tell which row failed.
    EXPECT_EQ(dynamic_cast<CsvOutput*>(output.get()) != nullptr, c.csv) << c.path;
  }
}

}  // namespace
