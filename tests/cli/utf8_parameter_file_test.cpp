// UTF-8 parameter files end to end: each is read as its CP932 twin, so the
// worksheet, the unprocessed-data file and the console are the twin's to the
// byte; a character that CP932 lacks is refused by line before any file is
// touched.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp932.h"
#include "support/conversion_fixture.h"
#include "support/strict_worksheet.h"

namespace {

// Headings with kanji and half-width katakana cut by byte columns, a text
// key that skips record 2 into in.IGN, a comment with a full-width tilde.
const std::string kSource =
    "K       K       Z   \n"
    "L       C       ,\n"
    ";　見出しは全角と半角ｶﾅ～\n"
    "LINE2=0 \"漢字\"\n"
    "DIR=./\n"
    "TITLE\n"
    "K       K       K   \n"
    "C       C       C\n"
    "見出し  ｶﾅ名前  数量\n";

std::string records() {
  return cp932::from_utf8("ﾃｽﾄ     名前    ") + "\xF0\xF0\xF1\xF2" + cp932::from_utf8("漢字    ｽｷｯﾌﾟ   ") +
         "\xF0\xF0\xF0\xF5" + cp932::from_utf8("ﾃﾞｰﾀ    全角    ") + "\xF0\xF1\xF0\xF0";
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
    text.replace(at, from.size(), to);
  return text;
}

struct Outcome {
  ProcessResult result;
  std::string sheet;
  std::string ignored;
};

Outcome convert(const std::string& parameterFile, const std::vector<std::string>& options = {}) {
  ConversionRun run;
  run.dir().write("p.par", parameterFile);
  run.dir().write("in.dat", records());
  std::vector<std::string> arguments = options;
  arguments.insert(arguments.end(), {"p.par", "in.dat", "out.wj2"});
  return {run.run(arguments), run.sheet(), run.dir().read("in.IGN")};
}

}  // namespace

TEST(Utf8ParameterFile, ConvertsExactlyAsItsCp932Twin) {
  Outcome twin = convert(cp932::from_utf8(kSource));
  ASSERT_EQ(twin.result.status, 0) << cp932::to_utf8(twin.result.output);
  ASSERT_TRUE(sheet::strictly_valid(twin.sheet));
  std::vector<std::string> cells = sheet::cell_lines(twin.sheet);
  ASSERT_GE(cells.size(), 3u);
  EXPECT_EQ(cells[0], "A1 ^見出し");
  EXPECT_EQ(cells[1], "B1 ^ｶﾅ名前");
  EXPECT_EQ(twin.ignored, records().substr(20, 20));
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> options;
  } cases[] = {
      {"UTF-8", kSource, {}},
      {"UTF-8 with a BOM", "\xEF\xBB\xBF" + kSource, {}},
      {"UTF-8 with CR LF", replaced(kSource, "\n", "\r\n"), {}},
      {"UTF-8 with the JIS-style wave dash", replaced(kSource, "～", "〜"), {}},
      {"UTF-8 named on the command line", kSource, {"--param-encoding=utf-8"}},
      {"CP932 named on the command line", cp932::from_utf8(kSource), {"--param-encoding=cp932"}},
  };
  for (const Case& c : cases) {
    Outcome got = convert(c.bytes, c.options);
    EXPECT_EQ(got.result.status, 0) << c.name << ": " << cp932::to_utf8(got.result.output);
    EXPECT_EQ(got.result.output, twin.result.output) << c.name;
    EXPECT_EQ(got.sheet, twin.sheet) << c.name;
    EXPECT_EQ(got.ignored, twin.ignored) << c.name;
  }
}

TEST(Utf8ParameterFile, ALineThatHasNoCp932FormIsRefusedAndNoFileTouched) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> options;
    std::string messages;  // every faulty line is reported
  } cases[] = {
      {"a snowman in a comment",
       replaced(kSource, "～\n", "☃\n"),
       {},
       "p.par(    3):シフトJIS(CP932)にない文字があります  (U+2603)\n"},
      {"a character in a TITLE heading",
       replaced(kSource, "数量", "数😀"),
       {},
       "p.par(    9):シフトJIS(CP932)にない文字があります  (U+1F600)\n"},
      {"CP932 bytes after a BOM",
       "\xEF\xBB\xBF" + replaced(kSource, "DIR=./", cp932::from_utf8(";全角")),
       {},
       "p.par(    5):UTF-8として読めないバイトがあります  (0x91)\n"},
      {"a CP932 file read as UTF-8 on request",
       cp932::from_utf8(kSource),
       {"--param-encoding=utf-8"},
       "p.par(    3):UTF-8として読めないバイトがあります  (0x81)\n"
       "p.par(    4):UTF-8として読めないバイトがあります  (0x8A)\n"
       "p.par(    9):UTF-8として読めないバイトがあります  (0x8C)\n"},
      // A CP932 file whose katakana pair is well-formed UTF-8 is taken for
      // UTF-8; its character has no CP932 form, so it is refused, not garbled.
      {"a CP932 file that looks like UTF-8",
       cp932::from_utf8("E\n;ﾃｽ\n"),
       {},
       "p.par(    2):シフトJIS(CP932)にない文字があります  (U+00FD)\n"},
  };
  for (const Case& c : cases) {
    ConversionRun run;
    run.dir().write("p.par", c.bytes);
    run.dir().write("in.dat", records());
    run.dir().write("out.wj2", "old worksheet");
    std::vector<std::string> arguments = c.options;
    arguments.insert(arguments.end(), {"p.par", "in.dat", "out.wj2"});
    ProcessResult result = run.run(arguments);
    EXPECT_EQ(result.status, 255) << c.name;
    EXPECT_EQ(cp932::to_utf8(result.output), banner_text() + c.messages + "\n上記の設定に誤りがあります\n") << c.name;
    EXPECT_EQ(run.dir().read("out.wj2"), "old worksheet") << c.name;
    EXPECT_FALSE(run.dir().exists("in.IGN")) << c.name;
  }
}

TEST(Utf8ParameterFile, ThatCp932FileConvertsWhenItsEncodingIsNamed) {
  ConversionRun run;
  run.dir().write("p.par", cp932::from_utf8("E\n;ﾃｽ\n"));
  run.dir().write("in.dat", "\xC1");
  ProcessResult result = run.run({"--param-encoding=cp932", "p.par", "in.dat", "out.wj2"});
  EXPECT_EQ(result.status, 0) << cp932::to_utf8(result.output);
  EXPECT_EQ(sheet::cell_lines(run.sheet()), (std::vector<std::string>{"A1 'A"}));
}
