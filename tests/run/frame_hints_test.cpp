// The framing hints for files from other systems, end to end: records
// whose descriptors are written little-endian, count only the data, stand
// after a file header or before a trailer give the hint line that names
// the RECFM and FRAME that read them; a file cut short is no trailer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp932.h"
#include "support/conversion_fixture.h"
#include "support/record_fixture.h"

namespace {

const std::vector<std::string> kRecords = {"AB12CD34", "EF56GH78", "IJ90", "KL12MN34OP", "QR56ST78"};

// A descriptor word of length bytes, low byte first or high byte first.
std::string word(size_t length, bool littleEndian) {
  char low = static_cast<char>(length & 0xFF);
  char high = static_cast<char>(length >> 8 & 0xFF);
  return littleEndian ? std::string{low, high, '\0', '\0'} : std::string{high, low, '\0', '\0'};
}

// The records after their descriptors; the lengths with the word or not.
std::string variable(const std::vector<std::string>& records, bool littleEndian, bool dataOnly) {
  std::string bytes;
  for (const std::string& record : records) bytes += word(record.size() + (dataOnly ? 0 : 4), littleEndian) + record;
  return bytes;
}

// One block of those records after its block descriptor.
std::string block(const std::vector<std::string>& records, bool littleEndian, bool dataOnly) {
  std::string body = variable(records, littleEndian, dataOnly);
  return word(body.size() + (dataOnly ? 0 : 4), littleEndian) + body;
}

struct FrameHint {
  const char* name;
  std::vector<std::string> settings;
  std::string input;
  std::string hint;  // the hint line (UTF-8); empty: no trailer hint
};

const std::string kLittle = "ヒント：入力は長さが下位バイトから書かれた記述子でつながっているようです。";

}  // namespace

TEST(FrameHints, EachReadingOfTheDescriptorsIsNamed) {
  const std::vector<std::string> first(kRecords.begin(), kRecords.begin() + 2);
  const std::vector<std::string> rest(kRecords.begin() + 2, kRecords.end());
  const std::string header = std::string("HDR\x01\x02\x00\x00\x00", 8) + " created 2027-01-04 by the PC";  // 37 bytes
  const std::string trailer = "TRAILER: 5 RECORDS";
  const FrameHint cases[] = {
      {"little-endian V", {"RECFM=V"}, variable(kRecords, true, false), kLittle + "RECFM=V、FRAME=RDW LE で読めます"},
      {"little-endian V under F", {}, variable(kRecords, true, false), kLittle + "RECFM=V、FRAME=RDW LE で読めます"},
      {"data lengths",
       {"RECFM=V"},
       variable(kRecords, false, true),
       "ヒント：入力は長さに記述子の 4 バイトを含まない記述子でつながっているようです。RECFM=V、FRAME=RDW DATA "
       "で読めます"},
      {"both",
       {"RECFM=VB"},
       variable(kRecords, true, true),
       "ヒント：入力は長さが下位バイトから書かれ、記述子の 4 バイトを含まない記述子でつながっているようです。"
       "RECFM=V、FRAME=RDW LE DATA で読めます"},
      {"little-endian VB read as V",
       {"RECFM=V"},
       block(first, true, false) + block(rest, true, false),
       kLittle + "RECFM=VB、FRAME=RDW LE で読めます"},
      {"a file header",
       {"RECFM=V"},
       header + variable(kRecords, false, false),
       "ヒント：入力は先頭の 37 バイトの後から、記述子でつながっているようです。RECFM=V、FRAME=HEADER 37 で読めます"},
      {"a header and little-endian blocks",
       {"RECFM=VB"},
       header + block(first, true, false) + block(rest, true, false),
       "ヒント：入力は先頭の 37 バイトの後から、長さが下位バイトから書かれた記述子でつながっているようです。"
       "RECFM=VB、FRAME=RDW LE HEADER 37 で読めます"},
      {"a frame the file does not have",
       {"RECFM=V", "FRAME=RDW LE"},
       variable(kRecords, false, false),
       "ヒント：入力は記述子でつながっているようです。RECFM=V で、FRAME なしで読めます"},
      {"a wrong header kept with the bytes around records",
       {"RECFM=V", "FRAME=HEADER 20 AFTER 1"},
       header.substr(0, 30) +
           variable(kRecords, false, false).insert(12, "\n").insert(25, "\n").insert(34, "\n").insert(49, "\n") + "\n",
       "ヒント：入力は先頭の 30 バイトの後から、記述子でつながっているようです。RECFM=V、FRAME=HEADER 30 AFTER 1 "
       "で読めます"},
      {"a trailer",
       {"RECFM=V"},
       variable(kRecords, false, false) + trailer,
       "ヒント：入力はオフセット 58 まで記述子でつながり、後の 18 バイトは記述子ではありません。"
       "ファイルのトレーラのようです。FRAME=TRAILER 18 で読めます"},
      {"a trailer after a header",
       {"RECFM=V", "FRAME=HEADER 37"},
       header + variable(kRecords, false, false) + trailer,
       "ヒント：入力はオフセット 95 まで記述子でつながり、後の 18 バイトは記述子ではありません。"
       "ファイルのトレーラのようです。FRAME=HEADER 37 TRAILER 18 で読めます"},
      // The last record cut: a descriptor whose record is not all there is no trailer.
      {"a file cut short", {"RECFM=V"}, variable(kRecords, false, false).substr(0, 55), ""},
  };
  for (const FrameHint& c : cases) {
    ConversionRun run;
    std::vector<std::string> lines = {"K   K   ", "WRITE=O"};
    lines.insert(lines.end(), c.settings.begin(), c.settings.end());
    ProcessResult result = run.convert(fixture::parameter_file(lines), c.input);
    std::string console = cp932::to_utf8(result.output);
    EXPECT_NE(result.status, 0) << c.name;
    if (c.hint.empty()) {
      EXPECT_EQ(console.find("トレーラ"), std::string::npos) << c.name << "\n" << console;
    } else {
      EXPECT_NE(console.find("\n" + c.hint + "\n"), std::string::npos) << c.name << "\n" << console;
    }
  }
}
