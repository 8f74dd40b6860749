// The bundled example end to end: the program converts examples/sales.dat
// exactly, and a real client, SheetJS, reads the worksheet cell for cell as
// the program's own strict walk does.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cp932.h"
#include "support/conversion_fixture.h"
#include "support/process.h"
#include "support/sheetjs_reader.h"
#include "support/strict_worksheet.h"

namespace {

const std::string kSource = HOSHIZU_SOURCE_DIR;

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Converts the example in a fresh directory, as the demo does.
class DemoExample : public ::testing::Test {
 protected:
  void SetUp() override {
    input = read_file(kSource + "/examples/sales.dat");
    ASSERT_EQ(input.size(), 300u * 80u);
    result = run.convert(read_file(kSource + "/examples/sales.par"), input);
    ASSERT_EQ(result.status, 0) << cp932::to_utf8(result.output);
    sheet = run.sheet();
  }

  ConversionRun run;
  std::string input;
  ProcessResult result;
  std::string sheet;
};

// "A1" -> the cell line of the strict walk without its address.
std::map<std::string, std::string> cells_by_address(const std::string& sheet) {
  std::map<std::string, std::string> cells;
  for (const std::string& line : sheet::cell_lines(sheet)) {
    size_t blank = line.find(' ');
    cells[line.substr(0, blank)] = line.substr(blank + 1);
  }
  return cells;
}

std::string from_hex(const std::string& hex) {
  std::string bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return bytes;
}

}  // namespace

TEST_F(DemoExample, HeadersAreCapturedTrailersSkippedAndTheTitleComesFirst) {
  EXPECT_EQ(result.output, cp932::from_utf8(finished_run_text(300, 276)));
  ASSERT_TRUE(sheet::strictly_valid(sheet));
  EXPECT_EQ(sheet::range_of(sheet), (std::vector<int>{0, 0, 8, 276}));
  EXPECT_EQ(sheet::width_lines(sheet),
            (std::vector<std::string>{"A=14", "B=12", "C=6", "D=16", "E=16", "F=8", "G=12", "H=9", "I=8"}));
  std::vector<std::string> lines = sheet::cell_lines(sheet);
  ASSERT_EQ(lines.size(), 277u * 9u);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 18),
            (std::vector<std::string>{"A1 ^支店", "B1 ^日付", "C1 ^顧客", "D1 ^顧客名（カナ）", "E1 ^顧客名",
                                      "F1 ^数量", "G1 ^金額", "H1 ^単価", "I1 ^備考", "A2 '東京本店", "B2 46357 #F2",
                                      "C2 'C00001", "D2 'ﾀﾅｶｺｳｷﾞｮｳ", "E2 '田中工業", "F2 327 #C0", "G2 132196.29 #C2",
                                      "H2 404.27 #82", "I2 ^"}));
  // The last page's header supplies the last rows' header cells.
  EXPECT_EQ(lines[276 * 9], "A277 '那覇支店");
  EXPECT_EQ(lines[276 * 9 + 1], "B277 46368 #F2");  // 2026-12-12
  // Each page's header (line 1) and trailer (key TR) are the skipped records.
  std::string skipped;
  for (int page = 0; page < 12; ++page) skipped += input.substr(page * 25 * 80, 80) + input.substr((page * 25 + 24) * 80, 80);
  EXPECT_EQ(run.dir().read("in.IGN"), skipped);
}

TEST_F(DemoExample, SheetJsReadsEveryCellAsTheStrictWalkDoes) {
  std::string listed, skipReason;
  if (!read_with_sheetjs(run.dir().file("out.wj2"), listed, skipReason)) GTEST_SKIP() << skipReason;

  std::map<std::string, std::string> expected = cells_by_address(sheet);
  std::map<std::string, std::string> seen;
  std::istringstream lines(listed);
  std::string address, type, value;
  std::string range;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::getline(fields, address, '\t');
    std::getline(fields, type, '\t');
    std::getline(fields, value);
    if (address == "!ref") {
      range = type;
      continue;
    }
    if (type == "s") {
      // One character per byte: the bytes are Shift-JIS, as the sheet holds them.
      std::string strict = expected[address];
      seen[address] = strict.substr(0, 1) + cp932::to_utf8(from_hex(value));
    } else if (type == "n") {
      std::string strict = expected[address];
      double strictValue = std::strtod(strict.c_str(), nullptr);
      EXPECT_EQ(std::strtod(value.c_str(), nullptr), strictValue) << address;
      seen[address] = strict;
    } else {
      seen[address] = "type " + type;
    }
  }
  EXPECT_EQ(range, "A1:I277");
  EXPECT_EQ(seen.size(), expected.size());
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(seen["D1"], "^顧客名（カナ）");
  EXPECT_EQ(seen["E2"], "'田中工業");
  // The page's date is a date to SheetJS too.
  EXPECT_NE(listed.find("\nB2\tn\t46357\tm/d/yy\t12/1/26\n"), std::string::npos) << listed;
}
