// cpy2par end to end: the real executable writes the parameter file of a
// copybook, and hoshizu converts records with it, every cell checked; the
// command line, its errors and what it leaves of existing files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "copybook_support.h"
#include "platform/cp932.h"
#include "support/conversion_fixture.h"
#include "support/process.h"
#include "support/record_fixture.h"
#include "support/strict_worksheet.h"
#include "support/temp_dir.h"

namespace {

const std::string kCpy2par = std::string(HOSHIZU_BIN_DIR) + "/cpy2par";
const std::string kSource = HOSHIZU_SOURCE_DIR;

struct ToolRun {
  int status = -1;
  std::string output;  // standard output
  std::string errors;  // standard error
};

// Runs cpy2par with the arguments in dir, its errors caught in a file.
ToolRun cpy2par(const TempDir& dir, const std::string& arguments) {
  // The shell's cd lets the tests name files relative to dir and see those short names in
  // messages. The arguments go into the shell line as they are, so a path that may hold blanks
  // needs single quotes of its own. Sending standard error to errors.txt keeps it apart from the
  // parameter file on standard output; each run in the same dir overwrites that file, so it is
  // read back at once.
  ProcessResult result =
      run_process("/bin/sh", {"-c", "cd '" + dir.path() + "' && '" + kCpy2par + "' " + arguments + " 2>errors.txt"});
  return {result.status, result.output, dir.read("errors.txt")};
}

// Every construct: text, kanji, zoned and packed numbers with decimals,
// signed and unsigned binary of 2, 4 and 8 bytes, OCCURS, an IBM float
// (42280000 is 40), a REDEFINES, FILLER.
const std::vector<std::string> kOrderCopybook = {
    "01 ORDER-REC.",
    "   05 REC-TYPE      PIC X(2).",
    "   05 CUST-NAME     PIC N(3).",
    "   05 QTY           PIC S9(5).",
    "   05 AMOUNT        PIC S9(7)V99 COMP-3.",
    "   05 SMALL-B       PIC S9(4) COMP.",
    "   05 MID-U         PIC 9(9) BINARY.",
    "   05 BIG-B         PIC S9(18) COMP-5.",
    "   05 RATE-U        PIC 9(3)V9 COMP.",
    "   05 ITEM-CODE     PIC X(2) OCCURS 2 TIMES.",
    "   05 TEMP          COMP-1.",
    "   05 BODY.",
    "      10 NOTE       PIC X(4).",
    "   05 ALT-BODY REDEFINES BODY.",
    "      10 ALT-CODE   PIC 9(4).",
    "   05 FILLER        PIC X(2)."};

// One record of kOrderCopybook, 48 bytes: 2+6+5+5+2+4+8+2+4+4+4+2. Numbers are passed without
// their decimal point, so amount 1234567 stands for 12345.67 and rate 1234 for 123.4. The widths
// here must follow the copybook, or every later field shifts.
std::string order_record(const std::string& type, const std::string& name, long long qty, long long amount,
                         long long small, long long mid, long long big, long long rate, const std::string& items,
                         const std::string& note) {
  // The float has its length given because its two zero bytes would otherwise end the literal: hex
  // 42 is an exponent of 16 squared, and the fraction 28/100 hex times 256 is 40. The closing FF
  // FF fills FILLER, which must not show up in any cell.
  return fixture::ebcdic(type, 2) + fixture::jef(name, 6) + fixture::zoned(qty, 5) + fixture::packed(amount, 5) +
         fixture::binary(small, 2) + fixture::binary(mid, 4) + fixture::binary(big, 8) + fixture::binary(rate, 2) +
         fixture::ebcdic(items, 4) + std::string("\x42\x28\0\0", 4) + fixture::ebcdic(note, 4) + "\xFF\xFF";
}

// Reads a file of the source tree in binary, byte for byte. A file that cannot be opened comes
// back as an empty string, so the caller's checks on the converted cells are what reveal it.
std::string read_source_file(const std::string& name) {
  std::string bytes;
  std::FILE* file = std::fopen((kSource + "/" + name).c_str(), "rb");
  if (!file) return bytes;
  char chunk[4096];
  for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;) bytes.append(chunk, got);
  std::fclose(file);
  return bytes;
}

}  // namespace

TEST(Cpy2parEndToEnd, TheWrittenFileConvertsEveryFieldOfTheRecords) {
  ConversionRun run;
  run.dir().write("order.cpy", copybook::fixed(kOrderCopybook));
  ToolRun made = cpy2par(run.dir(), "order.cpy -o order.par");
  ASSERT_EQ(made.status, 0) << made.errors;
  EXPECT_EQ(made.output, "");
  EXPECT_EQ(made.errors, "");
  std::string parameters = run.dir().read("order.par");
  std::vector<std::string> lines = copybook::lines_of(parameters);
  ASSERT_GE(lines.size(), 2u);
  // Each letter stands at the first byte of its field and blanks fill the rest, so the ruler is as
  // long as the record. A digit after the letter gives the decimals: P2 is the packed S9(7)V99 in
  // 5 bytes, U1 the unsigned 9(3)V9 in 2. OCCURS 2 gives two E fields, FILLER an S, and ALT-BODY
  // adds no columns since it shares the bytes of BODY.
  EXPECT_EQ(lines[0], "E J     Z    P2   B U   B       U1E E H   E   S ");
  EXPECT_EQ(lines[0].size(), 48u);
  EXPECT_NE(parameters.find("; ALT-BODY REDEFINES BODY: offset 42, 4 bytes.\n"), std::string::npos) << parameters;
  // The alternative is kept as a comment line with a ruler of its own. S and its 41 blanks cover
  // bytes 0 to 41, so Z falls on offset 42, where BODY starts, and the last S covers the 2 bytes
  // of FILLER.
  EXPECT_NE(parameters.find("\n; S" + std::string(41, ' ') + "Z   S \n"), std::string::npos) << parameters;
  EXPECT_NE(parameters.find("\n; ALT-CODE                            42      4 Z\n"), std::string::npos);

  // Binary values go beyond what the pictures hold, to show that the whole stored range is read:
  // 4000000000 does not fit a signed 4-byte number, 65535 in RATE-U gives 6553.5, and INT64_MIN is
  // the lowest value of 8 bytes. The second record also has blank texts, a zero, and an amount of
  // -5 that must become -0.05.
  std::string records = order_record("D1", "山田太", -123, 1234567, -2, 4000000000, -1234567890123, 1234, "A1B2", "NOTE") +
                        order_record("D2", "", 0, -5, 32767, 0, INT64_MIN, 65535, "", "X");
  ProcessResult result = run.convert(parameters, records);
  ASSERT_EQ(result.status, 0) << cp932::to_utf8(result.output);
  // In these lines ^ comes before a heading and ' before a text, while a number is followed by its
  // format byte. Twelve columns come out of the copybook: ITEM-CODE takes two, and neither
  // ALT-CODE nor FILLER has one. A blank text still has a cell, as B3 and I3 show.
  EXPECT_EQ(sheet::cell_lines(run.sheet()), (std::vector<std::string>{"A1 ^REC-TYPE",
                                                                      "B1 ^CUST-NAME",
                                                                      "C1 ^QTY",
                                                                      "D1 ^AMOUNT",
                                                                      "E1 ^SMALL-B",
                                                                      "F1 ^MID-U",
                                                                      "G1 ^BIG-B",
                                                                      "H1 ^RATE-U",
                                                                      "I1 ^ITEM-CODE(1)",
                                                                      "J1 ^ITEM-CODE(2)",
                                                                      "K1 ^TEMP",
                                                                      "L1 ^NOTE",
                                                                      "A2 'D1",
                                                                      "B2 '山田太",
                                                                      "C2 -123 #FF",
                                                                      "D2 12345.67 #82",
                                                                      "E2 -2 #FF",
                                                                      "F2 4e+09 #FF",
                                                                      "G2 -1234567890123 #FF",
                                                                      "H2 123.4 #81",
                                                                      "I2 'A1",
                                                                      "J2 'B2",
                                                                      "K2 40 #FF",
                                                                      "L2 'NOTE",
                                                                      "A3 'D2",
                                                                      "B3 '",
                                                                      "C3 0 #FF",
                                                                      "D3 -0.05 #82",
                                                                      "E3 32767 #FF",
                                                                      "F3 0 #FF",
                                                                      "G3 -9223372036854777856 #FF",
                                                                      "H3 6553.5 #81",
                                                                      "I3 '",
                                                                      "J3 '",
                                                                      "K3 40 #FF",
                                                                      "L3 'X"}));
}

TEST(Cpy2parEndToEnd, TheExampleCopybookConvertsTheExampleRecords) {
  ConversionRun run;
  // Without -o the parameter file arrives on standard output, and made.output is passed to the
  // conversion below as it is.
  ToolRun made = cpy2par(run.dir(), "'" + kSource + "/examples/sales.cpy'");
  ASSERT_EQ(made.status, 0) << made.errors;
  EXPECT_EQ(made.errors, "");
  ProcessResult result = run.convert(made.output, read_source_file("examples/sales.dat"));
  ASSERT_EQ(result.status, 0) << cp932::to_utf8(result.output);
  // Its REC-TYPE's 88 names give each page's header, details and trailer a
  // layout and a heading row of their own: 14 heading cells, and on each of
  // the 12 pages a header of 4 cells, 23 details of 8 and a trailer of 2.
  std::vector<std::string> cells = sheet::cell_lines(run.sheet());
  // In numbers: 14 + 12 * (4 + 184 + 2) = 2294 cells.
  ASSERT_EQ(cells.size(), 14u + 12u * (4u + 23u * 8u + 2u));
  // The slice skips the 8 headings of the detail layout in row 1. Its 18 cells are the 4 and 2
  // headings of the header and trailer layouts, the first page's header in row 4 and its first
  // detail in row 5.
  EXPECT_EQ(std::vector<std::string>(cells.begin() + 8, cells.begin() + 26),
            (std::vector<std::string>{"A2 ^REC-TYPE", "B2 ^PAGE-NO", "C2 ^BRANCH-NAME", "D2 ^SALES-DATE",
                                      "A3 ^REC-TYPE", "B3 ^RECORD-COUNT", "A4 'HD", "B4 '01", "C4 '東京本店",
                                      "D4 46357 #F2", "A5 'D1", "B5 'C00001", "C5 'ﾀﾅｶｺｳｷﾞｮｳ", "D5 '田中工業",
                                      "E5 327 #FF", "F5 132196.29 #82", "G5 404.27 #82", "H5 '"}));
  // Skips the 14 headings, the header's 4 cells and 23 * 8 detail cells to reach the first
  // trailer. The details fill rows 5 to 27, so it stands in row 28, and its record count of 23
  // agrees with them.
  EXPECT_EQ(std::vector<std::string>(cells.begin() + 14 + 4 + 23 * 8, cells.begin() + 14 + 4 + 23 * 8 + 2),
            (std::vector<std::string>{"A28 'TR", "B28 23 #FF"}));
}

TEST(Cpy2parEndToEnd, Utf8OutputIsTheShiftJisFileInUtf8) {
  TempDir dir;
  // A copybook with Japanese names, once in Shift-JIS and once in UTF-8.
  std::string source = copybook::fixed({"01 受注.", "05 顧客名 PIC N(4).", "05 数量 PIC S9(3)V9."});
  dir.write("sjis.cpy", cp932::from_utf8(source));
  dir.write("utf8.cpy", source);
  ToolRun shiftJis = cpy2par(dir, "sjis.cpy");
  ToolRun utf8 = cpy2par(dir, "sjis.cpy --utf-8");
  // No option tells the tool that this copybook is UTF-8. The output is still expected in
  // Shift-JIS, since --utf-8 concerns what is written and not what is read.
  ToolRun fromUtf8 = cpy2par(dir, "utf8.cpy");
  ASSERT_EQ(shiftJis.status, 0) << shiftJis.errors;
  ASSERT_EQ(utf8.status, 0) << utf8.errors;
  std::vector<std::string> lines = copybook::lines_of(shiftJis.output);
  // N(4) takes 8 bytes and S9(3)V9 takes 4, with one decimal.
  EXPECT_EQ(lines[0], "J       Z1  ");
  // The three kanji of the first name are 6 bytes and the two of the second are 4, so the heading
  // ruler has 10 columns whatever the record's own widths are.
  EXPECT_EQ(lines[3], "K     K   ");  // each heading as wide as its Shift-JIS bytes
  EXPECT_EQ(lines[5], cp932::from_utf8("顧客名数量"));
  EXPECT_EQ(utf8.output, cp932::to_utf8(shiftJis.output));
  // Guards the comparison above: were the text pure ASCII, both encodings would be equal and prove
  // nothing.
  EXPECT_NE(utf8.output, shiftJis.output);
  std::string fromUtf8Expected = shiftJis.output;
  // The file names its copybook in a comment, so that name is the one difference allowed between
  // the two runs. Both names have 8 characters.
  fromUtf8Expected.replace(fromUtf8Expected.find("sjis.cpy"), 8, "utf8.cpy");
  EXPECT_EQ(fromUtf8.output, fromUtf8Expected);
}

// Names in kanji and half-width katakana: a heading is as many columns as
// its Shift-JIS bytes, so the UTF-8 file must be read as its twin to give
// the same worksheet.
TEST(Cpy2parEndToEnd, TheUtf8FileConvertsToTheWorksheetOfTheShiftJisFile) {
  ConversionRun run;
  run.dir().write("order.cpy",
                  cp932::from_utf8(copybook::fixed({"01 受注.", "05 ｺｰﾄﾞ PIC X(3).", "05 顧客名 PIC N(4).",
                                                    "05 数量 PIC S9(3)V9.", "05 金額 PIC S9(5) COMP-3."})));
  ASSERT_EQ(cpy2par(run.dir(), "order.cpy -o sjis.par").status, 0);
  ASSERT_EQ(cpy2par(run.dir(), "order.cpy --utf-8 -o utf8.par").status, 0);
  ASSERT_EQ(run.dir().read("utf8.par"), cp932::to_utf8(run.dir().read("sjis.par")));
  // Two records of 3 + 8 + 4 + 3 = 18 bytes. The second has a blank name and a short code, so
  // padding is covered as well.
  run.dir().write("in.dat", fixture::ebcdic("ｱｲｳ", 3) + fixture::jef("山田", 8) + fixture::zoned(-1234, 4) +
                                fixture::packed(12345, 3) + fixture::ebcdic("A1", 3) + fixture::jef("", 8) +
                                fixture::zoned(5, 4) + fixture::packed(-1, 3));
  ProcessResult shiftJis = run.run({"sjis.par", "in.dat", "sjis.wj2"});
  ProcessResult utf8 = run.run({"utf8.par", "in.dat", "utf8.wj2"});
  ASSERT_EQ(shiftJis.status, 0) << cp932::to_utf8(shiftJis.output);
  EXPECT_EQ(utf8.status, 0);
  EXPECT_EQ(utf8.output, shiftJis.output);
  // The converter prints its messages in CP932, so the expected UTF-8 text is converted before
  // comparing.
  EXPECT_EQ(shiftJis.output, cp932::from_utf8(finished_run_text(2, 2)));
  std::string sheet = run.dir().read("sjis.wj2");
  // The worksheets must match byte for byte, so checking the cells of one covers both. Counted in
  // UTF-8 bytes, the heading ｺｰﾄﾞ would take 12 columns instead of 4 and push the later headings
  // out of place.
  EXPECT_EQ(run.dir().read("utf8.wj2"), sheet);
  EXPECT_EQ(sheet::cell_lines(sheet),
            (std::vector<std::string>{"A1 ^ｺｰﾄﾞ", "B1 ^顧客名", "C1 ^数量", "D1 ^金額", "A2 'ｱｲｳ", "B2 '山田",
                                      "C2 -123.4 #81", "D2 12345 #FF", "A3 'A1", "B3 '", "C3 0.5 #81", "D3 -1 #FF"}));
}

TEST(Cpy2parEndToEnd, UsageErrorsAndFaultsWriteNothing) {
  TempDir dir;
  dir.write("good.cpy", copybook::fixed({"01 R.", "05 A PIC X."}));
  dir.write("bad.cpy", copybook::fixed({"01 R.", "05 A PIC X(3)Q."}));
  // SELF is looked up in the directory given by -I and found as ./self.cpy, the file being read,
  // so the copy would never end.
  dir.write("self.cpy", copybook::fixed({"01 R.", "COPY SELF."}));
  // B follows the table, so with N at 1 it would start at byte 2 and with N at 3 at byte 4. No
  // single ruler fits both, hence the error; a table that ends the record is accepted, as a later
  // test shows.
  dir.write("odo.cpy",
            copybook::fixed({"01 R.", "05 N PIC 9.", "05 A PIC X OCCURS 1 TO 3 DEPENDING ON N.", "05 B PIC X."}));
  dir.write("old.par", "old bytes\n");
  struct Case {
    std::string arguments;
    int status;
    std::string errors;  // empty: the usage text
  };
  // Status 2 marks a command line that cannot be run, including an output that is the copybook
  // itself; status 1 marks a fault in the copybook or in what was asked of it. Messages about a
  // line carry its number in the source, so the faulty picture on the second line is reported as
  // bad.cpy:2.
  for (const Case& c :
       {Case{"", 2, ""}, Case{"good.cpy bad.cpy", 2, ""}, Case{"--frobnicate good.cpy", 2, ""},
        Case{"good.cpy -o", 2, ""}, Case{"good.cpy --record", 2, ""},
        Case{"good.cpy -o good.cpy", 2, "cpy2par: the output good.cpy is the copybook itself\n"},
        Case{"bad.cpy -o old.par", 1, "bad.cpy:2: bad PICTURE X(3)Q: the character 'Q' has no meaning in a picture\n"},
        Case{"none.cpy -o old.par", 1, "none.cpy: cannot read the copybook: No such file or directory\n"},
        Case{"good.cpy --record X -o old.par", 1, "good.cpy: no record is named X; the records are R\n"},
        Case{"-I . self.cpy -o old.par", 1, "self.cpy:2: COPY SELF includes itself (./self.cpy)\n"},
        Case{"odo.cpy --recfm=VB -o old.par", 1,
             "odo.cpy:3: OCCURS DEPENDING ON that does not end the record: in a record of varying "
             "length what follows A moves with its count\n"}}) {
    ToolRun run = cpy2par(dir, c.arguments);
    EXPECT_EQ(run.status, c.status) << c.arguments;
    EXPECT_EQ(run.output, "") << c.arguments;
    if (c.errors.empty()) {
      // rfind with position 0 can match only at the start, so this asks whether the errors begin
      // with the usage line; the text after it is left open.
      EXPECT_EQ(
          run.errors.rfind(
              "usage: cpy2par COPYBOOK [-o FILE] [-I DIR]... [--free] [--record NAME] [--recfm=F|V|VB|L] [--utf-8]\n",
              0),
          0u)
          << c.arguments;
    } else {
      EXPECT_EQ(run.errors, c.errors) << c.arguments;
    }
    // Both files are checked after every case, because old.par is the output of the failing runs
    // and good.cpy is named as its own output in one of them.
    EXPECT_EQ(dir.read("old.par"), "old bytes\n") << c.arguments;
    EXPECT_EQ(dir.read("good.cpy"), copybook::fixed({"01 R.", "05 A PIC X."})) << c.arguments;
  }
}

TEST(Cpy2parEndToEnd, AnOutputFileGetsTheBytesOfStandardOutput) {
  TempDir dir;
  dir.write("good.cpy", copybook::fixed({"01 R.", "05 A PIC X.", "05 B PIC S9(4) COMP."}));
  dir.write("old.par", "old bytes\n");
  ToolRun toStdout = cpy2par(dir, "good.cpy");
  ToolRun toFile = cpy2par(dir, "good.cpy -o old.par");
  ASSERT_EQ(toFile.status, 0) << toFile.errors;
  EXPECT_EQ(toFile.output, "");
  // The whole file must equal the standard output, so nothing of the longer or shorter old content
  // may remain.
  EXPECT_EQ(dir.read("old.par"), toStdout.output);
  // Only the beginning is pinned down: the ruler, the L line, the title block with one-column
  // headings A and B, and the first comment. The record has 3 bytes, 1 for A and 2 for the binary
  // B.
  EXPECT_EQ(toStdout.output.rfind("EB \nL\nTITLE\nKK\nCC\nAB\n; cpy2par: good.cpy, record R, 3 bytes\n", 0), 0u)
      << toStdout.output;
}

// The longest lines cpy2par writes are still lines the converter reads: the
// ruler of the longest record, the ruler of an alternative just too long to
// be shown, and the list of very many other records.
TEST(Cpy2parEndToEnd, TheLongestLinesItWritesAreReadByTheConverter) {
  struct Case {
    std::vector<std::string> code;
    long recordLength;
  };
  std::vector<std::string> manyRecords = {"01 R.", "05 A PIC X."};
  // Counting from 100 gives every name 28 characters. The 300 names alone come to 8400, more than
  // one line may hold, so the list has to be split or shortened.
  for (int i = 0; i < 300; ++i) {
    manyRecords.push_back("01 OTHER-RECORD-OF-THE-BOOK-" + std::to_string(100 + i) + ".");
    manyRecords.push_back("05 B PIC X.");
  }
  // The first record has 34 * 239 + 65 = 8191 bytes, the longest ruler that passes the limit
  // below. The second has 8190, as the REDEFINES adds none; its alternative's ruler would be 8192
  // characters with the leading "; ", one too many. In the third case the first record, R, is the
  // one laid out, with 1 byte.
  for (const Case& c :
       {Case{{"01 R.", "05 A OCCURS 34 PIC X(239).", "05 B PIC X(65)."}, 8191},
        Case{{"01 R.", "05 A OCCURS 34 PIC X(239).", "05 B PIC X(64).", "05 C REDEFINES B PIC X(64)."}, 8190},
        Case{manyRecords, 1}}) {
    ConversionRun run;
    run.dir().write("book.cpy", copybook::fixed(c.code));
    ASSERT_EQ(cpy2par(run.dir(), "book.cpy -o book.par").status, 0) << c.recordLength;
    for (const std::string& line : copybook::lines_of(run.dir().read("book.par")))
      EXPECT_LT(line.size(), 8192u) << c.recordLength;
    // EBCDIC blanks, exactly one record long.
    run.dir().write("in.dat", std::string(static_cast<size_t>(c.recordLength), '\x40'));
    ProcessResult result = run.run({"book.par", "in.dat", "out.wj2"});
    EXPECT_EQ(result.status, 0) << c.recordLength << cp932::to_utf8(result.output);
  }
}

// A table OCCURS DEPENDING ON that ends a record of varying length: laid
// out at its largest number with RECFM=V written, and a shorter record
// leaves the cells of the occurrences it lacks empty.
TEST(Cpy2parEndToEnd, ATableDependingOnACountEndsAVaryingRecord) {
  ConversionRun run;
  run.dir().write("odo.cpy", copybook::fixed({"01 R.", "05 N PIC 9.", "05 ITEM OCCURS 0 TO 3 TIMES DEPENDING ON N.",
                                              "10 CODE PIC X(2).", "10 QTY PIC S9(3) COMP-3."}));
  ToolRun made = cpy2par(run.dir(), "odo.cpy --recfm=V -o odo.par");
  ASSERT_EQ(made.status, 0) << made.errors;
  std::string parameters = run.dir().read("odo.par");
  std::vector<std::string> lines = copybook::lines_of(parameters);
  ASSERT_GE(lines.size(), 3u);
  // One byte for N, then three times 2 bytes of CODE and 2 of QTY, where three packed digits and a
  // sign fill 2 bytes: 13 columns.
  EXPECT_EQ(lines[0], "ZE P E P E P ");
  EXPECT_EQ(lines[2], "RECFM=V");
  EXPECT_NE(parameters.find("\n;\n; ITEM OCCURS 0 TO 3 DEPENDING ON N: laid out 3 times, its largest number.\n"
                            "; A record shorter than the ruler leaves the cells of the occurrences it lacks empty.\n"),
            std::string::npos)
      << parameters;
  // The first record holds two of the three occurrences, 9 bytes of data, and the second none,
  // just the count.
  run.dir().write("in.dat",
                  fixture::v_records({fixture::zoned(2, 1) + fixture::ebcdic("A1", 2) + fixture::packed(-5, 2) +
                                          fixture::ebcdic("B2", 2) + fixture::packed(7, 2),
                                      fixture::zoned(0, 1)}));
  ProcessResult result = run.run({"odo.par", "in.dat", "out.wj2"});
  ASSERT_EQ(result.status, 0) << cp932::to_utf8(result.output);
  std::vector<std::string> cells = sheet::cell_lines(run.sheet());
  // The 7 headings are skipped. Cells of missing occurrences do not appear at all: row 2 ends at
  // E2 and row 3 has just its count. That differs from a blank text field, which would be listed
  // with an empty text.
  EXPECT_EQ(std::vector<std::string>(cells.begin() + 7, cells.end()),
            (std::vector<std::string>{"A2 2 #FF", "B2 'A1", "C2 -5 #FF", "D2 'B2", "E2 7 #FF", "A3 0 #FF"}));
}

// Signs of their own or in the first digit's zone, IBM and IEEE floats and
// P scaling, from bytes made by hand (IBM C276A000 is -118.625 and
// 4110000000000000 is 1; IEEE 3FC00000 is 1.5 and C002000000000000 is
// -2.25): cpy2par writes M, T, Y, H, I and scaled decimals, and hoshizu
// reads every value exactly into the CSV file.
TEST(Cpy2parEndToEnd, SeparateSignsFloatsAndScalesConvertFromTheCopybook) {
  ConversionRun run;
  run.dir().write("book.cpy",
                  copybook::fixed({"01 R.", "05 LEAD-SEP PIC S9(3)V9 SIGN LEADING SEPARATE.",
                                   "05 TRAIL-SEP PIC S9(3) SIGN TRAILING SEPARATE.", "05 LEAD PIC S9(3) SIGN LEADING.",
                                   "05 SHORT-IBM COMP-1.", "05 LONG-IBM COMP-2.", "05 SHORT-IEEE FLOAT-SHORT.",
                                   "05 LONG-IEEE FLOAT-LONG.", "05 THOUSANDS PIC 9(3)PPP.",
                                   "05 MILLIONTHS PIC PPP9(3).", "05 HUNDREDS PIC S9(5)PP COMP-3."}));
  ToolRun made = cpy2par(run.dir(), "book.cpy -o book.par");
  ASSERT_EQ(made.status, 0) << made.errors;
  EXPECT_EQ(made.errors, "");
  // The number after the letter is the count of decimals, and may be negative: Z-3 multiplies 123
  // by 1000, Z+6 divides 045 by a million, and P-2 multiplies -12345 by 100.
  EXPECT_EQ(copybook::lines_of(run.dir().read("book.par"))[0], "M1   T   Y  H   H       I   I       Z-3Z+6P-2");
  // One literal for each field in copybook order, 45 bytes in all; the length is passed because
  // the floats contain zero bytes. Hex 60 is the EBCDIC minus and 4E the plus. D1 is the digit 1
  // with a negative zone, so D1 F0 F5 reads -105, and the final D of 12 34 5D makes the packed
  // number negative.
  run.dir().write("in.dat", std::string("\x60\xF1\xF2\xF3\xF4"
                                        "\xF0\xF4\xF2\x4E"
                                        "\xD1\xF0\xF5"
                                        "\xC2\x76\xA0\x00"
                                        "\x41\x10\x00\x00\x00\x00\x00\x00"
                                        "\x3F\xC0\x00\x00"
                                        "\xC0\x02\x00\x00\x00\x00\x00\x00"
                                        "\xF1\xF2\xF3"
                                        "\xF0\xF4\xF5"
                                        "\x12\x34\x5D",
                                        45));
  ProcessResult result = run.run({"book.par", "in.dat", "out.csv"});
  ASSERT_EQ(result.status, 0) << cp932::to_utf8(result.output);
  std::vector<std::string> lines = copybook::lines_of(run.dir().read("out.csv"));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], "-123.4,42,-105,-118.625,1,1.5,-2.25,123000,4.5e-05,-1234500");
}
