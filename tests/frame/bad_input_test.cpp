// Hostile input that a user can produce, end to end: the real executable on
// real files. Each refused run prints a clear message, ends with status 255
// and leaves every file that existed before it byte for byte as it was.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/cp932.h"
#include "support/process.h"
#include "support/temp_dir.h"

namespace {

// A layout of two fields, E(4) and Z(3): records of 7 bytes.
const std::string kLayout = "E   Z  \nL   F\n";
const std::string kRecord = "\xC1\xC2\xC3\xC4\xF1\xF2\xC3";

struct BadInput {
  const char* name;
  std::string parameters;   // the parameter file's bytes
  std::string input;        // the input file's bytes
  const char* message;      // UTF-8, part of what the run prints
};

void PrintTo(const BadInput& c, std::ostream* os) { *os << c.name; }

const BadInput kBadParameterFiles[] = {
    {"EmptyParameterFile", "", kRecord, "パラメーターファイル[ p.par ]が読めません"},
    {"MegabyteSingleLine", std::string(1 << 20, 'E'), kRecord, "p.par(    1):１レコードが長すぎます  (Max 8192 Byte)"},
    {"NulInTheLayoutLine", std::string("E   \0  Z  \nL   F\n", 17), kRecord,
     "p.par(    1):行の中にNULバイト(0x00)があります"},
    {"NulInAKeywordLine", kLayout + std::string("HEAD1=1 0 \0 4 E\n", 16), kRecord,
     "p.par(    3):行の中にNULバイト(0x00)があります"},
    {"EndMarkMidLine", "E   Z  \nL   F\nPAGE=\x1A" "3\nZERO=NONE\n", kRecord,
     "p.par(    3):ファイルの途中に終端記号(0x1A)があります"},
    {"EndMarkBeforeLastLine", kLayout + "\x1AZERO=NONE\n", kRecord,
     "p.par(    3):ファイルの途中に終端記号(0x1A)があります"},
    // A lone Shift-JIS lead byte as the format word.
    {"LeadByteEndsALine", kLayout + "HEAD1=1 0 4 E \x82\n", kRecord,
     "p.par(    3):出力ﾌｫｰﾏｯﾄの定義に誤りがあります"},
    // Offsets beyond the record buffer are refused when the file is read.
    {"LineKeyOffsetOf32767", kLayout + "LINE2=32767 \"A\"\n", kRecord, "p.par(    3):LINE2のオフセットに誤りがあります"},
    {"HeadKeyOffsetOf32767", kLayout + "HEAD2=32767 \"A\" 0 4 E\n", kRecord,
     "p.par(    3):HEAD2のキーのオフセットに誤りがあります"},
    {"HeadOffsetOf32767", kLayout + "HEAD1=1 32767 4 E\n", kRecord, "p.par(    3):HEAD1のオフセットに誤りがあります"},
    {"PageKeyOffsetOf32767", kLayout + "NEW PAGE=32767 x\"C1\"\n", kRecord,
     "p.par(    3):NEW PAGEのオフセットに誤りがあります"},
};

class BadParameterFile : public testing::TestWithParam<BadInput> {};

// Every file in dir with its bytes.
std::map<std::string, std::string> snapshot(const TempDir& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    if (entry.is_regular_file()) files[entry.path().filename()] = dir.read(entry.path().filename());
  }
  return files;
}

TEST_P(BadParameterFile, IsRefusedWithAMessageAndNothingChanges) {
  const BadInput& c = GetParam();
  TempDir dir;
  dir.write("p.par", c.parameters);
  dir.write("in.dat", c.input);
  dir.write("out.wj2", "an existing file that a refused run must leave alone");
  auto before = snapshot(dir);
  ProcessResult result = run_hoshizu({"p.par", "in.dat", "out.wj2"}, "", dir.path());
  std::string output = cp932::to_utf8(result.output);
  EXPECT_EQ(result.status, 255) << output;
  EXPECT_NE(output.find(c.message), std::string::npos) << output;
  EXPECT_EQ(snapshot(dir), before);
}

INSTANTIATE_TEST_SUITE_P(Table, BadParameterFile, testing::ValuesIn(kBadParameterFiles),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
