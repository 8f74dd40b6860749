// A run that ends with 255 leaves every file that existed before it as it
// was, whatever the failure, the format and the write mode; an output that is
// new keeps the rows written before a fault of the data. The real executable
// on real files, comparing bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp932.h"
#include "support/conversion_fixture.h"
#include "support/own_files.h"
#include "support/record_fixture.h"

namespace {

using fixture::ebcdic;
using fixture::zoned;

// Records of "E   Z  "; the names that begin with S (EBCDIC E2) are skipped
// into the unprocessed-data file.
const std::vector<std::string> kRuler = {"E   Z  ", "LINE2=0 x\"E2\"", "DIR=./"};

std::string record(int number) {
  char name[8];
  std::snprintf(name, sizeof name, "%c%03d", number % 3 == 0 ? 'S' : 'R', number);
  return ebcdic(name, 4) + zoned(number, 3);
}

std::vector<std::string> record_list(int count) {
  std::vector<std::string> list;
  for (int i = 1; i <= count; ++i) list.push_back(record(i));
  return list;
}

std::string fixed_records(int count) {
  std::string all;
  for (const std::string& one : record_list(count)) all += one;
  return all;
}

struct Failure {
  const char* name;
  std::vector<std::string> keywords;  // beside the ruler
  std::string input;
  bool keepsNewRows;  // a fault of the data: a new output keeps its rows
  bool worksheetOnly;
};

const Failure kFailures[] = {
    {"ShortLastRecord", {}, fixed_records(20) + "\xC1\xC2", true, false},
    {"RowLimit", {"LOCATE=A8185"}, fixed_records(40), true, true},
    {"BadDescriptor", {"RECFM=V"}, fixture::v_records(record_list(20)) + fixture::descriptor(2), false, false},
};

struct Setting {
  const char* name;
  const char* output;
  const char* write;  // nullptr: no output exists before the run
  bool oldIgn;
  bool strict = false;  // --strict: no new output either
};

// An existing sheet without an .IGN beside it: the new .IGN goes with the
// sheet, which stays as it was.
const Setting kSettings[] = {
    {"NewSheet", "out.wj2", nullptr, false},
    {"NewSheetOldIgn", "out.wj2", nullptr, true},
    {"OverwrittenSheet", "out.wj2", "WRITE=O", true},
    {"AppendedSheet", "out.wj2", "WRITE=A", true},
    {"OverwrittenSheetNoIgn", "out.wj2", "WRITE=O", false},
    {"AppendedSheetNoIgn", "out.wj2", "WRITE=A", false},
    {"NewWorkbook", "out.xlsx", nullptr, false},
    {"OverwrittenWorkbook", "out.xlsx", "WRITE=O", true},
    {"NewCsv", "out.csv", nullptr, false},
    {"OverwrittenCsv", "out.csv", "WRITE=O", true},
    {"NewSheetStrict", "out.wj2", nullptr, false, true},
    {"NewWorkbookStrict", "out.xlsx", nullptr, false, true},
    {"NewCsvStrict", "out.csv", nullptr, false, true},
};

struct Case {
  Failure failure;
  Setting setting;
};

std::vector<Case> all_cases() {
  std::vector<Case> cases;
  for (const Failure& failure : kFailures)
    for (const Setting& setting : kSettings)
      if (!failure.worksheetOnly || std::string(setting.output) == "out.wj2") cases.push_back({failure, setting});
  return cases;
}

class FailedRun : public testing::TestWithParam<Case> {};

// The line after the failure's message that names the files kept.
std::string kept_line(const Setting& setting) {
  std::string output = setting.write ? std::string("出力ファイル[ ") + setting.output + " ]" : "";
  std::string ign = setting.oldIgn ? "未処理データファイル[ ./in.IGN ]" : "";
  if (output.empty() && ign.empty()) return "";
  return (output.empty() ? ign : ign.empty() ? output : output + "と" + ign) + "は元のままです\n";
}

TEST_P(FailedRun, LeavesEveryExistingFileAndKeepsOnlyNewRows) {
  const auto& [failure, setting] = GetParam();
  ConversionRun run;
  std::vector<std::string> lines = kRuler;
  for (const std::string& keyword : failure.keywords) lines.push_back(keyword);
  if (setting.write) {
    // The old output is an earlier run's, so that it can be appended to.
    ProcessResult earlier = run.convert(fixture::parameter_file(kRuler), fixed_records(5));
    ASSERT_EQ(earlier.status, 0) << cp932::to_utf8(earlier.output);
    if (std::string(setting.output) != "out.wj2") {
      ASSERT_EQ(run.run({"p.par", "in.dat", setting.output}).status, 0);
    }
    lines.push_back(setting.write);
  }
  if (setting.oldIgn) run.dir().write("in.IGN", "records of an earlier run");
  if (!setting.oldIgn && run.dir().exists("in.IGN")) std::remove(run.dir().file("in.IGN").c_str());
  std::string oldOutput = run.dir().read(setting.output);
  std::string oldIgn = run.dir().read("in.IGN");
  run.dir().write("p.par", fixture::parameter_file(lines));
  run.dir().write("in.dat", failure.input);

  std::vector<std::string> arguments = {"p.par", "in.dat", setting.output};
  if (setting.strict) arguments.insert(arguments.begin(), "--strict");
  ProcessResult result = run.run(arguments);
  EXPECT_EQ(result.status, 255);
  std::string console = cp932::to_utf8(result.output);
  std::string kept = kept_line(setting);
  EXPECT_EQ(console.substr(console.size() - std::min(console.size(), kept.size())), kept) << console;
  if (setting.write) {
    EXPECT_EQ(run.dir().read(setting.output), oldOutput);
  } else {
    EXPECT_EQ(run.dir().exists(setting.output), failure.keepsNewRows && !setting.strict);
  }
  if (setting.oldIgn) {
    EXPECT_EQ(run.dir().read("in.IGN"), oldIgn);
  } else {
    EXPECT_EQ(run.dir().exists("in.IGN"), failure.keepsNewRows && !setting.write && !setting.strict);
  }
  EXPECT_TRUE(own_files(run.dir()).empty());
}

INSTANTIATE_TEST_SUITE_P(Failures, FailedRun, testing::ValuesIn(all_cases()), [](const auto& testInfo) {
  return std::string(testInfo.param.failure.name) + testInfo.param.setting.name;
});

// A new output keeps the rows written before a fault of the data: the 13
// rows of the 20 whole records before a short last one.
TEST(FailedRun, ANewSheetKeepsTheRowsBeforeTheFault) {
  ConversionRun run;
  ProcessResult result = run.convert(fixture::parameter_file({"E   Z  "}), fixed_records(20) + "\xC1");
  EXPECT_EQ(result.status, 255);
  ConversionRun reference;
  ASSERT_EQ(reference.convert(fixture::parameter_file({"E   Z  "}), fixed_records(20)).status, 0);
  // The same cells; only the RANGE differs, not rewritten after a fault.
  EXPECT_EQ(run.sheet().size(), reference.sheet().size());
}

}  // namespace
