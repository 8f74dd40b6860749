// wj2cat --xlsx over an existing workbook, end to end: the old file is
// replaced by a whole new workbook or not at all. A bad worksheet, a full
// disk, another run or an interrupt leave it byte for byte as it was, and
// nothing of the run's own stays beside it.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/file_lock.h"
#include "support/child_process.h"
#include "support/own_files.h"
#include "support/temp_dir.h"
#include "support/worksheet_bytes.h"
#include "support/xlsx_contents.h"

namespace {

const std::string kOld = "an old workbook that must survive";

std::string wj2cat() { return std::string(HOSHIZU_BIN_DIR) + "/wj2cat"; }

// A LABEL cell of column, row and text (ended by a zero and an extra zero).
std::string label(int column, int row, const std::string& text) {
  return wj2_label(static_cast<uint16_t>(column), static_cast<uint16_t>(row), '\'', text);
}

// A sheet of rows x columns labels.
std::string sheet_of(int rows, int columns) {
  std::string cells;
  for (int row = 0; row < rows; ++row)
    for (int column = 0; column < columns; ++column)
      cells += label(column, row, "r" + std::to_string(row) + "c" + std::to_string(column) + std::string(40, 'x'));
  return wj2_sheet(static_cast<uint16_t>(columns - 1), static_cast<uint16_t>(rows - 1), cells);
}

bool has_new_file(const TempDir& dir) {
  for (const std::string& name : own_files(dir))
    if (name.find(".hoshizu-tmp.") != std::string::npos) return true;
  return false;
}

// The library may say more before wj2cat's own last line.
std::string last_line(const std::string& text) {
  size_t start = text.size() < 2 ? std::string::npos : text.rfind('\n', text.size() - 2);
  return start == std::string::npos ? text : text.substr(start + 1);
}

// A directory with an input worksheet and an old workbook (mode 0640).
struct OldWorkbook {
  explicit OldWorkbook(const std::string& sheet) {
    input = dir.write("in.wj2", sheet);
    output = dir.write("out.xlsx", kOld);
    chmod(output.c_str(), 0640);
  }
  TempDir dir;
  std::string input, output;
};

}  // namespace

// Each way a run can fail: the status, the message, and the old workbook
// as it was.
TEST(XlsxMigrationReplacement, AFailedRunLeavesTheOldWorkbook) {
  struct Case {
    const char* name;
    std::string sheet;
    rlim_t fileSizeLimit;
    bool lockedByAnotherRun;
    std::string errors;  // after "wj2cat: IN: "
  };
  const std::string small = sheet_of(2, 2);
  const Case cases[] = {
      {"a cell record cut short", small.substr(0, small.size() - 10), RLIM_INFINITY, false,
       "record at offset 186 (type 15): data cut short, 46 of 52 bytes\n"},
      {"no EOF record", small.substr(0, small.size() - 4), RLIM_INFINITY, false, "no EOF record at the end\n"},
      // The rows fill the limit before the workbook is put together, or
      // only the workbook itself passes it.
      {"a disk that fills under the rows", sheet_of(2000, 8), 64 * 1024, false, "cannot write OUT\n"},
      {"a disk that fills under the workbook", small, 4 * 1024, false, "cannot write OUT\n"},
      {"another run writes the workbook", small, RLIM_INFINITY, true, "another run is writing OUT\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OldWorkbook old(c.sheet);
    FileLock lock;
    if (c.lockedByAnotherRun) {
      ASSERT_EQ(lock.take(old.output), FileLock::Outcome::Taken);
    }
    ChildOptions options;
    options.fileSizeLimit = c.fileSizeLimit;
    ChildResult result = run_child(wj2cat(), {"--xlsx", old.input, old.output}, options);
    lock.release();
    std::string errors = c.errors;
    if (errors.find("OUT") != std::string::npos) errors.replace(errors.find("OUT"), 3, old.output);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(last_line(result.errors), "wj2cat: " + old.input + ": " + errors);
    EXPECT_TRUE(old.dir.read("out.xlsx") == kOld);
    EXPECT_EQ(mode_of(old.output), 0640u);
    EXPECT_EQ(old.dir.read("in.wj2"), c.sheet);
    EXPECT_EQ(own_files(old.dir), std::vector<std::string>{});
  }
}

// What is there that a workbook cannot replace is refused before the
// worksheet is read: a directory, a FIFO (which would block), a device.
TEST(XlsxMigrationReplacement, AnOutputThatIsNoRegularFileIsRefused) {
  TempDir dir;
  std::string input = dir.write("in.wj2", sheet_of(2, 2));
  ASSERT_EQ(mkdir(dir.file("folder.xlsx").c_str(), 0755), 0);
  ASSERT_EQ(mkfifo(dir.file("pipe.xlsx").c_str(), 0644), 0);
  // The device through a link: a faulty run would replace the link, never the device.
  ASSERT_EQ(symlink("/dev/null", dir.file("null.xlsx").c_str()), 0);
  for (const std::string& output : {dir.file("folder.xlsx"), dir.file("pipe.xlsx"), dir.file("null.xlsx")}) {
    SCOPED_TRACE(output);
    ChildOptions options;
    options.timeoutSeconds = 10;
    ChildResult result = run_child(wj2cat(), {"--xlsx", input, output}, options);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.errors, "wj2cat: " + input + ": the output " + output + " is not a regular file\n");
  }
  EXPECT_TRUE(std::filesystem::is_directory(dir.file("folder.xlsx")));
  EXPECT_TRUE(std::filesystem::is_fifo(dir.file("pipe.xlsx")));
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file("null.xlsx")));
  EXPECT_EQ(own_files(dir), std::vector<std::string>{});
}

// A signal while the workbook is being written: the run ends with 255 and
// says so; the old workbook stays and the new file is gone.
TEST(XlsxMigrationReplacement, AnInterruptLeavesTheOldWorkbook) {
  const std::string sheet = sheet_of(8192, 12);
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    OldWorkbook old(sheet);
    StartedChild child = start_child(wj2cat(), {"--xlsx", old.input, old.output});
    bool writing = false;
    for (int i = 0; i < 10000 && !writing; ++i) {
      writing = has_new_file(old.dir);
      if (!writing) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(writing);
    kill(child.pid, signal);
    ChildResult result = finish_child(child);
    EXPECT_EQ(result.status, 255);
    EXPECT_EQ(result.errors, "\nwj2cat: interrupted; no existing file was changed\n");
    EXPECT_TRUE(old.dir.read("out.xlsx") == kOld);
    EXPECT_EQ(own_files(old.dir), std::vector<std::string>{});
  }
}

// A run that succeeds replaces the old workbook with the one a fresh run
// makes, titled by its own name, with the old file's access rights; a
// symbolic link to it stays a link.
TEST(XlsxMigrationReplacement, ASuccessReplacesTheOldWorkbook) {
  REQUIRE_XLSX_READER();
  OldWorkbook old(sheet_of(3, 2));
  ASSERT_EQ(symlink("out.xlsx", old.dir.file("link.xlsx").c_str()), 0);
  ChildResult fresh = run_child(wj2cat(), {"--xlsx", old.input, old.dir.file("fresh.xlsx")});
  ASSERT_EQ(fresh.status, 0) << fresh.errors;
  for (const std::string& output : {old.output, old.dir.file("link.xlsx")}) {
    SCOPED_TRACE(output);
    old.dir.write("out.xlsx", kOld);
    ChildResult result = run_child(wj2cat(), {"--xlsx", old.input, output});
    EXPECT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(result.errors, "");
    XlsxContents replaced, expected;
    XlsxLook look;
    std::string error;
    ASSERT_TRUE(read_xlsx(old.output, replaced, error, &look)) << error;
    ASSERT_TRUE(read_xlsx(old.dir.file("fresh.xlsx"), expected, error)) << error;
    EXPECT_EQ(replaced, expected);
    EXPECT_EQ(replaced.cells.at("B3").text, "r2c1" + std::string(40, 'x'));
    EXPECT_EQ(look.title, std::filesystem::path(output).stem().string());
    EXPECT_EQ(mode_of(old.output), 0640u);
    EXPECT_TRUE(std::filesystem::is_symlink(old.dir.file("link.xlsx")));
    EXPECT_EQ(own_files(old.dir), std::vector<std::string>{});
  }
}
