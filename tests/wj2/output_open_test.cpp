// Opening the output: new, the O/A/Esc question, overwrite, append and the
// refusals that leave an existing file untouched.
#include "wj2/output_open.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <string>

#include "support/console_capture.h"
#include "support/device_node.h"
#include "support/piped_input.h"
#include "support/temp_dir.h"
#include "support/worksheet_bytes.h"
#include "wj2/records.h"

namespace {

// Drives open_output on a path in a temporary directory and checks four things together: the
// returned mode or -1, the cursor left for the writer, the console text, and the bytes on disk.
// The fixture's members carry the state between a test's steps: open() sets the write mode and
// passes path, buffer, cursor and file on, and the test then inspects those same members. A
// successful open leaves the existing file as it is until commit() on the WorksheetFile, so the
// tests read the disk on both sides of that call. Questions and refusals come from two tables,
// each run through a parameterized subclass of the fixture.
class OpenOutput : public testing::Test {
 protected:
  // The definition's own field is passed, not the parameter, because open_output stores the answer
  // to its question there and the prompt tests read it back.
  int open(char writeMode) {
    definition->writeMode = writeMode;
    return open_output(path.c_str(), *buffer, definition->writeMode, cursor, file);
  }

  // Ends without a newline: the echoed key follows on the same line, and the caller adds both.
  std::string prompt() const {
    return "すでに[ " + path + " ]があります  ( [O]..上書  [A]..追記  [ESC]..ｷｬﾝｾﾙ ) : ";
  }

  TempDir dir;
  // Initialized from dir, so it must stay declared after it.
  std::string path = dir.file("OUT.WJ2");
  std::unique_ptr<ConversionDefinition> definition = std::make_unique<ConversionDefinition>();
  std::unique_ptr<WorkBuffer> buffer = std::make_unique<WorkBuffer>();
  SheetCursor cursor;
  WorksheetFile file;
  ConsoleCapture capture;
};

TEST_F(OpenOutput, MissingFileIsCreatedWithoutAskingWhateverWrite) {
  for (char writeMode : {'\0', 'A', 'O'}) {
    // Removes what the previous round committed; otherwise the round with 'A' would find a file
    // and append to it.
    std::remove(path.c_str());
    WorksheetFile fresh;
    definition->writeMode = writeMode;
    EXPECT_EQ(open_output(path.c_str(), *buffer, definition->writeMode, cursor, fresh), kOpenNew);
    EXPECT_EQ(fresh.open_mode(), kOpenNew);
    EXPECT_TRUE(fresh.handle().is_open());
    EXPECT_FALSE(dir.exists("OUT.WJ2"));  // until the output is committed
    ASSERT_TRUE(fresh.commit());
    EXPECT_TRUE(dir.exists("OUT.WJ2"));
  }
  EXPECT_EQ(capture.text(), "");
}

struct PromptCase {
  const char* name;
  const char* keys;
  int result;
  char writeMode;
  int prompts;     // times the question is printed
  const char* echo;  // the keys as they appear after the prompts
};

// An unknown key is echoed and the question repeated: "xo" prints it twice, with x after the first
// and o after the second, and ends as 'O'. End of input counts as Esc, so the mode becomes 0x1B
// though no key is echoed.
const PromptCase kPromptCases[] = {
    {"LowerAIsAppend", "a", kOpenAppend, 'A', 1, "a"},
    {"UpperOIsOverwrite", "O", kOpenNew, 'O', 1, "O"},
    {"OtherKeyAsksAgain", "xo", kOpenNew, 'O', 2, "xo"},
    {"EscCancels", "\x1b", -1, '\x1b', 1, "\x1b"},
    {"EndOfInputCancels", "", -1, '\x1b', 1, ""},
};

void PrintTo(const PromptCase& c, std::ostream* os) { *os << c.name; }

// OpenOutput already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class Prompt : public OpenOutput, public testing::WithParamInterface<PromptCase> {};

TEST_P(Prompt, IsAnsweredFromTheKeyboard) {
  const PromptCase& c = GetParam();
  std::string old = wj2_sheet(5, 10);
  dir.write("OUT.WJ2", old);
  PipedInput keys(c.keys);
  EXPECT_EQ(open('\0'), c.result);
  EXPECT_EQ(definition->writeMode, c.writeMode);
  std::string echo = c.echo;
  std::string expected;
  // Pairs the i-th prompt with the i-th key. For the empty echo, substr(0, 1) is still valid and
  // gives "", since a start equal to the length is allowed.
  for (int i = 0; i < c.prompts; ++i) expected += prompt() + echo.substr(static_cast<size_t>(i), 1) + "\n";
  if (c.result < 0) expected += "\nキャンセルされました\n";
  EXPECT_EQ(capture.text(), expected);
  EXPECT_EQ(dir.read("OUT.WJ2"), old);  // whatever the answer, until the commit
  if (c.result < 0) return;
  ASSERT_TRUE(file.commit());
  // Nothing was written after opening, so the commit shows what each mode starts from: an empty
  // file for a new output, the full old content for append.
  EXPECT_EQ(dir.read("OUT.WJ2"), c.result == kOpenNew ? "" : old);
}

INSTANTIATE_TEST_SUITE_P(Keys, Prompt, testing::ValuesIn(kPromptCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(OpenOutput, WriteOverwritesWithoutAsking) {
  dir.write("OUT.WJ2", wj2_sheet(5, 10));
  EXPECT_EQ(open('O'), kOpenNew);
  EXPECT_EQ(capture.text(), "");
  EXPECT_NE(dir.read("OUT.WJ2"), "");
  ASSERT_TRUE(file.commit());
  EXPECT_EQ(dir.read("OUT.WJ2"), "");
}

TEST_F(OpenOutput, AppendStartsAtTheRangeEndAndWritesOverTheOldEof) {
  // The length 8 is given because the data holds zero bytes, which would otherwise end the string.
  // It reads back as format FF, column 0, row 0, value 7.
  std::string cells = wj2_record(0x0D, std::string("\xFF\x00\x00\x00\x00\x07\x00\x00", 8));
  std::string old = wj2_sheet(5, 10, cells, 2, 3);
  dir.write("OUT.WJ2", old);
  ASSERT_EQ(open('A'), kOpenAppend);
  EXPECT_EQ(file.open_mode(), kOpenAppend);
  EXPECT_EQ(cursor.column, 5);
  EXPECT_EQ(cursor.row, 10);
  // An EOF record is four bytes, two of type and two of length, so this is where the old one
  // starts.
  EXPECT_EQ(file.handle().tell(), static_cast<int64_t>(old.size() - 4));
  EXPECT_EQ(capture.text(), "");

  // Row 11 is the first below the end row 10 and is listed as A12, as rows count from 0 here.
  ASSERT_EQ(file.write_label(11, 0, "new", '\''), 0);
  // The label has overwritten the old EOF, so a new one must close the sheet.
  ASSERT_EQ(write_eof(file), 0);
  EXPECT_EQ(dir.read("OUT.WJ2"), old);  // only read until the commit
  ASSERT_TRUE(file.commit());
  EXPECT_EQ(worksheet_lines(path),
            (std::vector<std::string>{"BOF 0601", "RANGE 2 3 5 10", "INTEGER A1 ff 7", "LABEL A12 ff 'new", "EOF"}));
}

TEST_F(OpenOutput, AppendToAnEmptySheetContinuesAtRowOne) {
  // An empty new sheet got end row -1 from the final range rewrite.
  dir.write("OUT.WJ2", wj2_sheet(0, 0xFFFF));
  ASSERT_EQ(open('A'), kOpenAppend);
  // The stored 0xFFFF is taken as a signed 16-bit value; the row after -1 is 0, the sheet's first.
  EXPECT_EQ(cursor.row, -1);
}

TEST_F(OpenOutput, RecordOf8193BytesCanBeAppendedTo) {
  // 8193 data bytes are exactly the buffer size named in the refusal messages; 8194 is refused in
  // the table below. The RANGE stands behind this record, so it is found only if the long record
  // is passed correctly.
  std::string big = wj2_record(0x0042, std::string(8193, 'x'));
  std::string old = wj2_record(0, std::string("\x01\x06", 2)) + big + wj2_record(6, wj2_range_data(0, 0, 1, 2)) +
                    wj2_record(1, "");
  dir.write("OUT.WJ2", old);
  ASSERT_EQ(open('A'), kOpenAppend);
  EXPECT_EQ(cursor.column, 1);
  EXPECT_EQ(cursor.row, 2);
}

struct RefusalCase {
  const char* name;
  // A std::string, not a char pointer, because the records contain zero bytes.
  std::string bytes;
  const char* message;
};

// The last four bytes alone do not prove an EOF. CutInsideACell keeps 9 of a cell's 12 bytes,
// ending in 01 00 00 00, which is column 1 and row 0 but equals an EOF record. In
// LastRecordRunsOverTheEof the cell announces 8 data bytes and has one, so the EOF's four bytes
// fall inside its data. RangeCutShort likewise announces 8 bytes with only 6 left in the file. The
// cell cases name the offending cell: row 0x0B is 11, so A12, against the range end F11 from
// column 5 and row 10.
const RefusalCase kRefusals[] = {
    {"NoRange", wj2_record(0, std::string("\x01\x06", 2)) + wj2_record(1, ""),
     "エラー：ＲＡＮＧＥレコードがありません\n"},
    {"FirstRecordTooLong", wj2_record(0, std::string(8194, 'x')) + wj2_record(1, ""),
     "エラー：おそらく１－２－３ファイルでありません\n"
     "    Record Type = 0   :   Buffer size = 8193   :   Record Length = 8194\n"},
    {"RangeWithoutEndFields", wj2_record(6, std::string(4, '\0')) + wj2_record(1, ""),
     "エラー：おそらく１－２－３ファイルでありません\n"
     "    Record Type = 6   :   Buffer size = 8193   :   Record Length = 4\n"},
    {"RangeCutShort", std::string("\x06\x00\x08\x00\x00\x00", 6) + wj2_record(1, ""),
     "エラー：ＲＡＮＧＥレコードがありません\n"},
    {"NoEofAtTheEnd", wj2_sheet(5, 10) + "\x0C\x00", "エラー：出力ファイルがＥＯＦレコードで終わっていません [ %s ]\n"},
    {"ShorterThanAnEof", std::string("\x01\x00", 2), "エラー：出力ファイルがＥＯＦレコードで終わっていません [ %s ]\n"},
    {"Empty", "", "エラー：出力ファイルがＥＯＦレコードで終わっていません [ %s ]\n"},
    // Cut inside a cell whose column 1 and row 0 look like an EOF record.
    {"CutInsideACell",
     wj2_sheet(5, 10).substr(0, wj2_sheet(5, 10).size() - 4) +
         wj2_record(0x0D, std::string("\xFF\x01\x00\x00\x00\x07\x00\x00", 8)).substr(0, 9),
     "エラー：出力ファイルがＥＯＦレコードで終わっていません [ %s ]\n"},
    {"EofInTheMiddle", wj2_sheet(5, 10) + wj2_sheet(5, 10),
     "エラー：出力ファイルがＥＯＦレコードで終わっていません [ %s ]\n"},
    // The RANGE of a sheet whose run stopped before the rewrite: rows would
    // be written over the cells past its end.
    {"CellBelowTheRangeEnd", wj2_sheet(5, 10, wj2_record(0x0D, std::string("\xFF\x00\x00\x0B\x00\x07\x00\x00", 8))),
     "エラー：出力ファイルのセル A12 がＲＡＮＧＥの終わり F11 の外にあります [ %s ]\n"},
    {"CellRightOfTheRangeEnd", wj2_sheet(5, 10, wj2_record(0x0C, std::string("\xFF\x06\x00\x00\x00\x00", 6))),
     "エラー：出力ファイルのセル G1 がＲＡＮＧＥの終わり F11 の外にあります [ %s ]\n"},
    {"NoRowEndButCells", wj2_sheet(0, 0xFFFF, wj2_record(0x0D, std::string("\xFF\x00\x00\x00\x00\x07\x00\x00", 8))),
     "エラー：出力ファイルのセル A1 がＲＡＮＧＥの終わり - の外にあります [ %s ]\n"},
    {"LastRecordRunsOverTheEof", wj2_sheet(5, 10).substr(0, wj2_sheet(5, 10).size() - 4) +
                                     std::string("\x0D\x00\x08\x00\xFF", 5) + wj2_record(1, ""),
     "エラー：出力ファイルがＥＯＦレコードで終わっていません [ %s ]\n"},
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class AppendRefusal : public OpenOutput, public testing::WithParamInterface<RefusalCase> {};

TEST_P(AppendRefusal, LeavesTheFileUntouched) {
  dir.write("OUT.WJ2", GetParam().bytes);
  EXPECT_EQ(open('A'), -1);
  std::string message = GetParam().message;
  // The path is known only at run time, so the table holds %s where it belongs; messages without
  // it are compared as they are.
  if (size_t at = message.find("%s"); at != std::string::npos) message.replace(at, 2, path);
  EXPECT_EQ(capture.text(), message);
  EXPECT_FALSE(file.handle().is_open());
  EXPECT_EQ(dir.read("OUT.WJ2"), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(Files, AppendRefusal, testing::ValuesIn(kRefusals),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(OpenOutput, UnopenableFilesAreReportedByPath) {
  ASSERT_EQ(mkdir(path.c_str(), 0755), 0);  // exists, but is no file
  EXPECT_EQ(open('A'), -1);
  EXPECT_EQ(open('O'), -1);
  std::string missingDir = dir.file("NO/OUT.WJ2");
  // Mode 0 would ask if the file existed; here it does not, so the expected text holds no
  // question, only the error with the system's reason.
  definition->writeMode = 0;
  EXPECT_EQ(open_output(missingDir.c_str(), *buffer, definition->writeMode, cursor, file), -1);
  EXPECT_EQ(capture.text(), "エラー：出力ファイルがオープンできません [ " + path + " ]\n" +
                                "エラー：出力ファイルが作成できません [ " + path + " ]\n" +
                                "エラー：出力ファイルが作成できません [ " + missingDir +
                                " ]\n理由：No such file or directory\n");
}

// A device or FIFO is neither written to nor replaced, whatever the answer.
TEST_F(OpenOutput, OutputsThatAreNoRegularFilesAreRefused) {
  path = dir.file("fifo");
  // A FIFO has no other end here, so an open that waited for one would hang the test.
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  EXPECT_EQ(open('O'), -1);
  EXPECT_EQ(open('A'), -1);
  path = device_in(dir, "full", "/dev/full");
  EXPECT_EQ(open('O'), -1);
  EXPECT_EQ(capture.text(), "エラー：出力ファイルが作成できません [ " + dir.file("fifo") + " ]\n" +
                                "エラー：出力ファイルがオープンできません [ " + dir.file("fifo") + " ]\n" +
                                "エラー：出力ファイルが作成できません [ " + path + " ]\n");
  EXPECT_FALSE(file.handle().is_open());
  // Looks for a lock file both beside the name given and beside the device itself.
  EXPECT_FALSE(file_exists(dir.file(".full.hoshizu-lock")));
  EXPECT_FALSE(file_exists("/dev/.full.hoshizu-lock"));
}

}  // namespace
