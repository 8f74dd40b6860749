// RECFM end to end: the same records as variable-length records (V), in
// blocks (VB) and as text lines (L) convert as the fixed-length file does;
// records shorter and longer than the ruler; the IGN of framed records; and
// every descriptor that cannot be right, which leaves the old worksheet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp932.h"
#include "support/conversion_fixture.h"
#include "support/record_fixture.h"
#include "support/strict_worksheet.h"

namespace {

using fixture::descriptor;
using fixture::lines;
using fixture::v_records;
using fixture::vb_block;

std::string v_record(const std::string& data) { return v_records({data}); }

// The extended block descriptor: the high bit set, a 31-bit length.
std::string vb_extended_block(const std::vector<std::string>& records) {
  std::string body = v_records(records);
  size_t length = body.size() + 4;
  return std::string{static_cast<char>(0x80 | (length >> 24)), static_cast<char>(length >> 16 & 0xFF),
                     static_cast<char>(length >> 8 & 0xFF), static_cast<char>(length & 0xFF)} +
         body;
}

// A ruler of 12 bytes of text and digits (K, N with 2 decimals, K), a HEAD1
// item from each page's first line, NEW PAGE, a LINE2 rule with a layout of
// its own, a LINE2 rule that skips into the IGN, and a TITLE row.
std::string parameters(const std::string& recfm) {
  return fixture::parameter_file({"K   N2  K   ", "L   F   R", "HEAD1=1 0 4 K", "NEW PAGE=0 \"NP\"",
                                  "LINE2=0 \"AL\"", "K N  ", "LINE2=0 \"SK\"", "TITLE", "K   K   ", "C   C",
                                  "見出  数量", "DIR=./", "WRITE=O", recfm});
}

const std::vector<std::string> kRuledRecords = {"NP01" "1234" "HEAD", "AB12" "0500" "WXYZ", "SK99" "9999" "SKIP",
                                                "AL7123456789", "NP02" "0001" "PAGE", "CD34" "-250" "LAST"};

struct Framing {
  const char* name;
  const char* recfm;
  std::string input;
  std::string ign;  // the skipped record as it came
};

TEST(RecordFormatRun, FramedRecordsOfTheRulersLengthConvertAsTheFixedFileDoes) {
  std::string fixed;
  for (const std::string& record : kRuledRecords) fixed += record;
  ConversionRun fixedRun;
  ProcessResult expected = fixedRun.convert(parameters("; RECFM=F"), fixed);
  ASSERT_EQ(expected.status, 0) << cp932::to_utf8(expected.output);
  ASSERT_EQ(fixedRun.dir().read("in.IGN"), "SK99" "9999" "SKIP");
  std::vector<std::string> firstBlock(kRuledRecords.begin(), kRuledRecords.begin() + 2);
  std::vector<std::string> lastBlock(kRuledRecords.begin() + 2, kRuledRecords.end());
  std::string crlf = lines(firstBlock) + "SK99" "9999" "SKIP\r\n" + lines({kRuledRecords.begin() + 3, kRuledRecords.end()});
  const Framing framings[] = {
      {"V", "RECFM=V", v_records(kRuledRecords), v_record("SK99" "9999" "SKIP")},
      {"VB", "RECFM=VB", vb_block(firstBlock) + vb_extended_block(lastBlock), v_record("SK99" "9999" "SKIP")},
      {"L", "recfm=l", lines(kRuledRecords), "SK99" "9999" "SKIP\n"},
      {"L with CR LF", "RECFM=L", crlf, "SK99" "9999" "SKIP\r\n"},
      {"F", "RECFM=F", fixed, "SK99" "9999" "SKIP"},
  };
  for (const Framing& framing : framings) {
    ConversionRun run;
    ProcessResult result = run.convert(parameters(framing.recfm), framing.input);
    EXPECT_EQ(result.status, 0) << framing.name;
    EXPECT_EQ(result.output, expected.output) << framing.name;
    EXPECT_EQ(run.sheet(), fixedRun.sheet()) << framing.name;
    EXPECT_EQ(run.dir().read("in.IGN"), framing.ign) << framing.name;
  }
}

TEST(RecordFormatRun, ShortAndLongRecordsGiveTheCellsTheirBytesHold) {
  const std::vector<std::string> records = {
      "NP01",                  // line 1: the header, and the fields past its end give no cell
      "AB12" "05",             // the number cut: unreadable, its bytes as a label
      "AB12" "0500" "WX",      // the text cut: what is there
      "",                      // nothing at all
      "CD34" "0700" "EXACT",   // longer than the ruler: the extra bytes stay out
      "EF56" "0800" "MORE" "+++",
  };
  std::vector<std::string> cells;
  for (const std::string& input : {v_records(records), lines(records)}) {
    ConversionRun run;
    ProcessResult result = run.convert(parameters(input[0] == '\0' ? "RECFM=V" : "RECFM=L"), input);
    ASSERT_EQ(result.status, 0) << cp932::to_utf8(result.output);
    EXPECT_EQ(cp932::to_utf8(result.output),
              finished_run_text(6, 6) +
                  "警告：数値として読めないデータを16進の文字列（X'...'）にしたセルが 1 件あります（最初のセル：C3）\n"
                  "警告：項目定義（1 行目）より長いレコードが 2 件あり、超えた部分は変換していません（最初のレコード：5）\n"
                  "ヒント：p.par(    5):LINE2 のキーに合うレコードはありませんでした\n"
                  "ヒント：p.par(    7):LINE2 のキーに合うレコードはありませんでした\n");
    if (cells.empty()) cells = sheet::cell_lines(run.sheet());
    EXPECT_EQ(sheet::cell_lines(run.sheet()), cells) << "the lines convert as the V records do";
  }
  EXPECT_EQ(cells, (std::vector<std::string>{
                       "A1 ^見出", "B1 ^  数量",                                   // TITLE
                       "A2 'NP01", "B2 'NP01",                                     // C2 and D2 past the end
                       "A3 'NP01", "B3 'AB12", "C3 \"X'3035'",                     //
                       "A4 'NP01", "B4 'AB12", "C4 5 #82", "D4 \"WX",              //
                       "A5 'NP01",                                                 // the empty record
                       "A6 'NP01", "B6 'CD34", "C6 7 #82", "D6 \"EXAC",            //
                       "A7 'NP01", "B7 'EF56", "C7 8 #82", "D7 \"MORE"}));
}

struct BadInput {
  const char* name;
  const char* recfm;
  std::string input;
  std::string fault;  // the message's fault, record number and offset
  size_t offset;      // the fault's offset: the bar stands there
};

// The fault is found where the run reaches it, after the rows and skipped
// records before it: the run is given up all the same.
TEST(RecordFormatRun, ADescriptorThatCannotBeRightGivesTheRunUpAndLeavesTheOldFiles) {
  std::string good = v_record("AB12" "0500" "WXYZ");  // 16 bytes
  std::string skipped = v_record("SK99" "9999" "SKIP");
  std::string manyBlocks;  // skipped records past the first block, whose runs are written before the fault
  while (manyBlocks.size() < 1500000) manyBlocks += skipped;
  const std::string pastBlocks = std::to_string(manyBlocks.size() / 16 + 1) + "、オフセット " + std::to_string(manyBlocks.size());
  const BadInput cases[] = {
      {"V length under 4", "RECFM=V", good + descriptor(3) + "xyz",
       "レコード記述子の長さが 4 未満です（レコード 2、オフセット 16）", 16},
      {"V length past the end", "RECFM=V", good + descriptor(20) + "short",
       "レコード記述子の長さがファイルの残りを越えます（レコード 2、オフセット 16）", 16},
      {"V reserved bytes", "RECFM=V", good + descriptor(8, '\x01') + "ABCD",
       "レコード記述子の後半 2 バイトが 0 ではありません（レコード 2、オフセット 16）", 16},
      {"V cut descriptor", "RECFM=V", good + good + std::string("\0\x08", 2),
       "レコード記述子がファイルの終わりで切れています（レコード 3、オフセット 32）", 32},
      {"F data read as V", "RECFM=V", "AB12" "0500" "WXYZ",
       "レコード記述子の後半 2 バイトが 0 ではありません（レコード 1、オフセット 0）", 0},
      {"VB length under 4", "RECFM=VB", vb_block({"AB12"}) + descriptor(2),
       "ブロック記述子の長さが 4 未満です（レコード 2、オフセット 12）", 12},
      {"VB length past the end", "RECFM=VB", descriptor(40) + good,
       "ブロック記述子の長さがファイルの残りを越えます（レコード 1、オフセット 0）", 0},
      {"VB reserved bytes", "RECFM=VB", descriptor(20, '\x02') + good,
       "ブロック記述子の後半 2 バイトが 0 ではありません（レコード 1、オフセット 0）", 0},
      {"VB record past its block", "RECFM=VB", descriptor(16) + good + "+++++++",
       "ブロックの長さがレコードと合いません（レコード 1、オフセット 4）", 4},
      {"VB bytes left in a block", "RECFM=VB", descriptor(22) + good + "++",
       "ブロックの長さがレコードと合いません（レコード 2、オフセット 20）", 20},
      {"VB record length under 4", "RECFM=VB", descriptor(12) + descriptor(2) + "ABCD",
       "レコード記述子の長さが 4 未満です（レコード 1、オフセット 4）", 4},
      {"V after a skipped record", "RECFM=V", skipped + good + descriptor(3),
       "レコード記述子の長さが 4 未満です（レコード 3、オフセット 32）", 32},
      {"V past the first block", "RECFM=V", manyBlocks + descriptor(8, '\x01') + "ABCD",
       "レコード記述子の後半 2 バイトが 0 ではありません（レコード " + pastBlocks + "）", manyBlocks.size()},
      {"L line too long", "RECFM=L", "AB12\n" + std::string(65536, 'x') + "\n",
       "行が 65535 バイトを越えます（レコード 2、オフセット 5）", 5},
  };
  for (const BadInput& c : cases) {
    ConversionRun run;
    run.dir().write("out.wj2", "old sheet");
    run.dir().write("in.IGN", "old IGN");
    ProcessResult result = run.convert(parameters(c.recfm), c.input);
    EXPECT_EQ(result.status, 255) << c.name;
    EXPECT_EQ(cp932::to_utf8(result.output),
              started_run_text() + std::string(c.offset * 50 / c.input.size(), '>') +
                  "\n\n入力データのレコードの区切りが正しくありません：" + c.fault + "\n" +
                  "出力ファイル[ out.wj2 ]と未処理データファイル[ ./in.IGN ]は元のままです\n")
        << c.name;
    EXPECT_EQ(run.sheet(), "old sheet") << c.name;
    EXPECT_EQ(run.dir().read("in.IGN"), "old IGN") << c.name;
  }
}

TEST(RecordFormatRun, AnEmptyFramedInputHasNoRecords) {
  for (const char* recfm : {"RECFM=V", "RECFM=VB", "RECFM=L"}) {
    ConversionRun run;
    ProcessResult result = run.convert(parameters(recfm), "");
    EXPECT_EQ(result.status, 0) << recfm;
    EXPECT_EQ(cp932::to_utf8(result.output), finished_run_text(0, 0)) << recfm;
  }
}

}  // namespace
