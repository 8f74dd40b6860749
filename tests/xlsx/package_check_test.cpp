// The check of a finished workbook: a whole package passes, and so does
// every workbook the sheet writes; a cut file, a changed byte, a part cut
// or emptied inside a ZIP file that is itself sound, or a missing sheet, do
// not.
#include "xlsx/package_check.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "support/process.h"
#include "support/temp_dir.h"
#include "xlsx/xlsx_sheet.h"

namespace {

// A workbook of two sheets of a few rows each, as a run writes it.
std::string write_workbook(const TempDir& dir) {
  XlsxSheet sheet(3);
  EXPECT_TRUE(sheet.create(dir.file("book.xlsx")));
  for (int32_t row = 0; row < 5; ++row) {
    EXPECT_EQ(sheet.write_label(row, 0, "ABC", '\''), 0);
    EXPECT_EQ(sheet.write_number(row, 1, row * 1.5, 0x71), 0);
  }
  EXPECT_TRUE(sheet.close());
  EXPECT_EQ(sheet.sheet_count(), 2);
  return dir.read("book.xlsx");
}

// The path of python3, which repacks workbooks; "" where it is missing.
std::string python3() {
  ProcessResult found = run_process("/bin/sh", {"-c", "command -v python3"});
  return found.status == 0 ? found.output.substr(0, found.output.find('\n')) : std::string();
}

TEST(PackageCheck, AWholeWorkbookPasses) {
  TempDir dir;
  write_workbook(dir);
  EXPECT_TRUE(package_is_whole(dir.file("book.xlsx"), 2));
  EXPECT_FALSE(package_is_whole(dir.file("book.xlsx"), 3));  // a sheet it should hold is missing
  EXPECT_FALSE(package_is_whole(dir.file("none.xlsx"), 1));
}

// Every cut of the file, and a changed byte anywhere, is found.
TEST(PackageCheck, ACutOrChangedFileFails) {
  TempDir dir;
  std::string whole = write_workbook(dir);
  for (size_t length = 0; length < whole.size(); length += 97) {
    dir.write("cut.xlsx", whole.substr(0, length));
    EXPECT_FALSE(package_is_whole(dir.file("cut.xlsx"), 2)) << length;
  }
  size_t missed = 0;
  for (size_t at = 0; at < whole.size(); at += 13) {
    std::string changed = whole;
    changed[at] = static_cast<char>(changed[at] ^ 0x5A);
    dir.write("changed.xlsx", changed);
    if (package_is_whole(dir.file("changed.xlsx"), 2)) ++missed;
  }
  // Only bytes that no reader looks at may change unseen: times, attributes.
  EXPECT_LT(missed, whole.size() / 13 / 10);
}

// A part that the library wrote short is packed as it was: the ZIP file is
// sound, and the part's XML does not close.
TEST(PackageCheck, APartCutOrEmptiedInsideASoundZipFails) {
  const std::string python = python3();
  if (python.empty()) GTEST_SKIP() << "python3 is not installed";
  TempDir dir;
  write_workbook(dir);
  for (const char* part : {"xl/worksheets/sheet1.xml", "[Content_Types].xml", "xl/styles.xml", "xl/workbook.xml"}) {
    for (const char* cut : {"len(data) // 2", "0", "len(data) - 12"}) {
      std::string script = std::string("import sys, zipfile\n") +
                           "src = zipfile.ZipFile(sys.argv[1])\n"
                           "out = zipfile.ZipFile(sys.argv[2], 'w', zipfile.ZIP_DEFLATED)\n"
                           "for info in src.infolist():\n"
                           "    data = src.read(info)\n"
                           "    if info.filename == sys.argv[3]: data = data[:" +
                           cut + "]\n    out.writestr(info, data)\nout.close()\n";
      ProcessResult made = run_process(python, {"-c", script, dir.file("book.xlsx"), dir.file("short.xlsx"), part});
      ASSERT_EQ(made.status, 0) << made.output;
      EXPECT_FALSE(package_is_whole(dir.file("short.xlsx"), 2)) << part << " cut at " << cut;
    }
  }
  // The same repacking, nothing cut, passes.
  std::string same =
      "import sys, zipfile\nsrc = zipfile.ZipFile(sys.argv[1])\n"
      "out = zipfile.ZipFile(sys.argv[2], 'w', zipfile.ZIP_DEFLATED)\n"
      "for info in src.infolist(): out.writestr(info, src.read(info))\nout.close()\n";
  ASSERT_EQ(run_process(python, {"-c", same, dir.file("book.xlsx"), dir.file("same.xlsx")}).status, 0);
  EXPECT_TRUE(package_is_whole(dir.file("same.xlsx"), 2));
}

// A piece of a worksheet's rows lost or moved, or an element's end lost or
// swapped, inside a part that still looks whole at its ends: the rows and
// cells no longer stand where they belong, or the elements do not nest.
TEST(PackageCheck, APieceOfASheetLostOrMovedFails) {
  const std::string python = python3();
  if (python.empty()) GTEST_SKIP() << "python3 is not installed";
  TempDir dir;
  write_workbook(dir);
  const struct {
    const char* change;  // Python, from data to data
    bool whole;
  } cases[] = {
      {"data", true},
      {"data.replace(b'<v>1.5</v>', b'<v>2.5</v>')", true},  // the rewriting itself keeps a sheet whole
      {"data[:data.index(b'<c r=\"B1\"')] + data[data.index(b'<c r=\"B2\"'):]", false},  // B2 in row 1
      {"data.replace(b'<row r=\"2\"', b'<row r=\"9\"')", false},                         // rows out of order
      {"data.replace(b'<row r=\"3\"', b'<row r=\"2\"')", false},                         // a row twice
      {"data.replace(b'</v></c>', b'</c></v>', 1)", false},
      {"data.replace(b'</c>', b'', 1)", false},
      {"data.replace(b'<c r=\"A1\"', b'<c r=\"A1\"<', 1)", false},
      {"data.replace(b'<c r=\"A1\"', b'<c r=\"A1\"r=\"A1\"', 1)", false},
  };
  // One script writes changed<N>.xlsx for the N-th change (its text in argv).
  std::string script =
      "import sys, zipfile\n"
      "for number, change in enumerate(sys.argv[3:]):\n"
      "    src = zipfile.ZipFile(sys.argv[1])  # afresh: writestr changes the entries it is given\n"
      "    out = zipfile.ZipFile('%s/changed%d.xlsx' % (sys.argv[2], number), 'w', zipfile.ZIP_DEFLATED)\n"
      "    for info in src.infolist():\n"
      "        data = src.read(info)\n"
      "        if info.filename == 'xl/worksheets/sheet1.xml':\n"
      "            changed = eval(change)\n"
      "            assert changed != data or number < 2, change\n"
      "            data = changed\n"
      "        out.writestr(info, data)\n"
      "    out.close()\n";
  std::vector<std::string> arguments = {"-c", script, dir.file("book.xlsx"), dir.path()};
  for (const auto& c : cases) arguments.emplace_back(c.change);
  ProcessResult made = run_process(python, arguments);
  ASSERT_EQ(made.status, 0) << made.output;
  for (size_t number = 0; number < std::size(cases); ++number)
    EXPECT_EQ(package_is_whole(dir.file("changed" + std::to_string(number) + ".xlsx"), 2), cases[number].whole)
        << cases[number].change;
}

}  // namespace
