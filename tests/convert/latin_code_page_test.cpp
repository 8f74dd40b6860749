// Latin EBCDIC code pages (CODEPAGE=IBM037 ... IBM1149): E fields become
// CP932 for a worksheet, with the geta mark for a character CP932 lacks,
// and keep every character exactly for XLSX and CSV. The bytes are made by
// the C library's iconv from UTF-8.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "convert/field_value.h"
#include "convert/host_code_page.h"
#include "platform/cp932.h"
#include "support/conversion_fixture.h"
#include "support/host_text.h"
#include "support/xlsx_contents.h"

namespace {

// "Café € Ä" in IBM-1141 (German with the euro): C3 81 86 51 40 9F 40 4A.
const std::string kGerman = "\xC3\x81\x86\x51\x40\x9F\x40\x4A";

FieldValue read_e(const HostCodePage& page, const std::string& bytes, char* room) {
  GaijiTable gaiji;
  bytes.copy(room, bytes.size());
  return read_ebcdic_field(reinterpret_cast<const unsigned char*>(room), static_cast<int>(bytes.size()),
                           TextTables{gaiji, &page}, room);
}

}  // namespace

TEST(LatinCodePage, EFieldsKeepEveryCharacterBesideTheirCp932Text) {
  HostCodePage page;
  ASSERT_TRUE(load_host_code_page("IBM1141", page));
  EXPECT_TRUE(page.singleByte);
  char room[kFieldRoomSize];
  FieldValue value = read_e(page, kGerman, room);
  EXPECT_EQ(std::string(value.text), cp932::from_utf8("Caf〓 〓 〓"));
  EXPECT_EQ(value.flaw, ValueFlaw::UnmappedKanji);
  ASSERT_NE(value.unicode, nullptr);
  EXPECT_STREQ(value.unicode, "Café € Ä");
  // SO and SI are codes of their own here, and a NUL a blank.
  value = read_e(page, std::string("\xC1\x0E\xC2\x0F\x00", 5), room);
  EXPECT_EQ(std::string(value.text).substr(0, 1), "A");
  EXPECT_EQ(std::strlen(value.text), 5u);
}

// Every Latin page converts its letters and digits, whichever spelling of
// its name CODEPAGE takes.
TEST(LatinCodePage, EveryNamedPageLoads) {
  for (const char* name :
       {"IBM037",  "IBM273",  "IBM277",  "IBM278",  "IBM280",  "IBM284",  "IBM285",  "IBM297",  "IBM500",  "IBM871",
        "IBM1140", "IBM1141", "IBM1142", "IBM1143", "IBM1144", "IBM1145", "IBM1146", "IBM1147", "IBM1148", "IBM1149"}) {
    HostCodePage page;
    ASSERT_TRUE(load_host_code_page(name, page)) << name;
    char room[kFieldRoomSize];
    FieldValue value = read_e(page, host_text(name, "AZ09az"), room);
    EXPECT_STREQ(value.text, "AZ09az") << name;
    EXPECT_EQ(value.flaw, ValueFlaw::None) << name;
  }
}

TEST(LatinCodePage, ACsvFileShowsTheCharactersAndAWorksheetTheGetaMark) {
  ConversionRun run;
  run.dir().write("p.par", "E       J \nCODEPAGE=ibm-1141\n");
  run.dir().write("in.dat", kGerman + "\xA4\xA2");  // and JEF kanji, which a Latin page leaves JEF
  ProcessResult csv = run.run({"p.par", "in.dat", "out.csv"});
  ASSERT_EQ(csv.status, 0) << cp932::to_utf8(csv.output);
  EXPECT_EQ(run.dir().read("out.csv"),
            "\xEF\xBB\xBF"
            "Café € Ä,あ\n");
  ASSERT_EQ(run.run({"p.par", "in.dat", "out.wj2"}).status, 0);
  ProcessResult listed = run_process(std::string(HOSHIZU_BIN_DIR) + "/wj2cat", {run.dir().file("out.wj2")});
  EXPECT_EQ(listed.output, "Caf〓 〓 〓,あ\n");
  REQUIRE_XLSX_READER();
  ASSERT_EQ(run.run({"p.par", "in.dat", "out.xlsx"}).status, 0);
  XlsxContents contents;
  std::string error;
  ASSERT_TRUE(read_xlsx(run.dir().file("out.xlsx"), contents, error)) << error;
  EXPECT_EQ(contents.cells["A1"].text, "Café € Ä");
}
