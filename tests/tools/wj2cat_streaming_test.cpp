// wj2cat on a large worksheet and into outputs that refuse their bytes: its
// memory does not grow with the file, its CSV is the same whatever order
// the cells are stored in, and a write that fails is a failure.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/fifo_writer.h"
#include "support/process.h"
#include "support/record_fixture.h"
#include "support/sanitized_build.h"
#include "support/temp_dir.h"
#include "support/worksheet_bytes.h"

namespace {

constexpr int kRows = 8192;  // all a worksheet has
constexpr int kFields = 18;
constexpr size_t kFieldBytes = 100;
// Well below the size of the sheet (about 16 MB); the listings held the whole
// file many times over.
constexpr long kMemoryAllowanceKb = 12 * 1024;

// Under AddressSanitizer a child's resident memory is mostly shadow memory
// and quarantine, so its peak says nothing about the listing's own buffers.
constexpr bool kPeakMemoryMeans = !kSanitizedBuild;

std::string wj2cat() { return std::string(HOSHIZU_BIN_DIR) + "/wj2cat"; }

std::string field_text(int row, int field) {
  char text[16];
  std::snprintf(text, sizeof text, "r%04dc%02d", row, field);
  std::string padded = text;
  padded.resize(kFieldBytes, 'x');
  return padded;
}

std::string csv_line(int row, const std::string& firstField = "") {
  std::string line;
  for (int field = 0; field < kFields; ++field)
    line += (field > 0 ? "," : "") + (field == 0 && !firstField.empty() ? firstField : field_text(row, field));
  return line + "\n";
}

// The resident memory of this process now, which a child shares until exec.
long own_resident_kb() {
  long pages = 0, resident = 0;
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (statm && std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
  if (statm) std::fclose(statm);
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The sheet as hoshizu writes it, rows in order, from 8192 records of 18
// K fields; its path.
std::string converted_sheet(const TempDir& dir) {
  std::string fieldLine;
  for (int field = 0; field < kFields; ++field) fieldLine += "K" + std::string(kFieldBytes - 1, ' ');
  dir.write("p.par", fixture::parameter_file({fieldLine, "COL=NONE"}));
  {
    std::ofstream input(dir.file("in.dat"), std::ios::binary);
    for (int row = 0; row < kRows; ++row)
      for (int field = 0; field < kFields; ++field) input << field_text(row, field);
  }
  ProcessResult result = run_hoshizu({"p.par", "in.dat", "big.wj2"}, "", dir.path());
  EXPECT_EQ(result.status, 0);
  std::remove(dir.file("in.dat").c_str());
  return dir.file("big.wj2");
}

// The same cells stored column by column from the last, as 1-2-3 stores
// them, and a second record for A1 at the end, which counts; its path.
std::string column_major_sheet(const TempDir& dir) {
  auto label = [](int column, int row, const std::string& text) {
    return wj2_label(static_cast<uint16_t>(column), static_cast<uint16_t>(row), '\'', text);
  };
  std::ofstream out(dir.file("columns.wj2"), std::ios::binary);
  std::string sheet = wj2_sheet(kFields - 1, kRows - 1);
  std::string eof = wj2_record(1, "");
  out << sheet.substr(0, sheet.size() - eof.size());
  for (int column = kFields - 1; column >= 0; --column)
    for (int row = kRows - 1; row >= 0; --row) out << label(column, row, field_text(row, column));
  out << label(0, 0, "again") << eof;
  return dir.file("columns.wj2");
}

struct ListingRun {
  std::vector<std::string> arguments;
  std::string outputName;  // where standard output goes, in the directory
};

}  // namespace

TEST(Wj2catStreaming, ALargeSheetIsListedInMemoryThatDoesNotGrowWithIt) {
  TempDir dir;
  std::string ordered = converted_sheet(dir);
  std::string columns = column_major_sheet(dir);
  struct stat info;
  ASSERT_EQ(stat(ordered.c_str(), &info), 0);
  ASSERT_GT(info.st_size, kMemoryAllowanceKb * 1024);
  const ListingRun runs[] = {
      {{ordered}, "ordered.csv"},
      {{columns}, "columns.csv"},
      {{"--records", ordered}, "records.txt"},
      {{"--xlsx", ordered, dir.file("ordered.xlsx")}, "xlsx.txt"},
      {{"--xlsx", columns, dir.file("columns.xlsx")}, "xlsx.txt"},
  };
  for (const ListingRun& run : runs) {
    SCOPED_TRACE(testing::PrintToString(run.arguments));
    ChildOptions options;
    options.stdoutPath = dir.file(run.outputName);
    long before = own_resident_kb();
    ChildResult result = run_child(wj2cat(), run.arguments, options);
    EXPECT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(result.errors, "");
    if (kPeakMemoryMeans) {
      EXPECT_LT(result.maxResidentKb, before + kMemoryAllowanceKb);
    }
  }
  std::string expected;
  for (int row = 0; row < kRows; ++row) expected += csv_line(row);
  EXPECT_TRUE(dir.read("ordered.csv") == expected);
  expected.replace(0, csv_line(0).size(), csv_line(0, "again"));
  EXPECT_TRUE(dir.read("columns.csv") == expected);
  std::string records = dir.read("records.txt");
  EXPECT_EQ(records.substr(0, 16), "000000 BOF 0601\n");
  EXPECT_EQ(records.substr(records.size() - 4), "EOF\n");
  EXPECT_GT(dir.read("columns.xlsx").size(), 1000u);
}

// A listing that cannot be written is no success: the reason goes to
// standard error and the status is 1, for a listing that fills the output's
// buffer many times and for one that only the last flush sends.
TEST(Wj2catStreaming, AListingThatCannotBeWrittenFails) {
  struct stat full;
  if (stat("/dev/full", &full) != 0) GTEST_SKIP() << "no /dev/full here";
  TempDir dir;
  std::string rows;
  for (int row = 0; row < 2000; ++row) rows += wj2_label(0, static_cast<uint16_t>(row), '\'', "some text");
  std::string large = dir.write("large.wj2", wj2_sheet(0, 1999, rows));
  std::string small = dir.write("small.wj2", wj2_sheet(0, 0, rows.substr(0, rows.size() / 2000)));
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{large}, {"--records", large}, {small}, {"--records", small}}) {
    SCOPED_TRACE(testing::PrintToString(arguments));
    ChildOptions options;
    options.stdoutPath = "/dev/full";
    ChildResult result = run_child(wj2cat(), arguments, options);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.errors, "wj2cat: " + arguments.back() + ": cannot write the listing: No space left on device\n");
  }
}

// A worksheet that comes through a pipe is read once and listed all the same.
TEST(Wj2catStreaming, AWorksheetFromAPipeIsListed) {
  TempDir dir;
  std::string sheet = wj2_sheet(1, 1, wj2_label(1, 1, '\'', "b2"));
  std::string pipe = dir.file("sheet.wj2");
  FifoWriter writer(pipe, sheet);
  ChildResult result = run_child(wj2cat(), {pipe});
  writer.finish();
  EXPECT_EQ(result.status, 0) << result.errors;
  EXPECT_EQ(result.output, ",\n,b2\n");
}
