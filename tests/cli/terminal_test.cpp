// The console on a real pseudo-terminal: a UTF-8 locale gets the program's
// texts in UTF-8, the C locale and every pipe get today's CP932 bytes, and
// each question can be read before it is answered.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/cp932.h"
#include "support/conversion_fixture.h"
#include "support/pseudo_terminal.h"
#include "support/record_fixture.h"
#include "support/stream_bytes.h"

namespace {

const char kUtf8Locale[] = "C.UTF-8";

// The overwrite question of a conversion, spelled for the console.
std::string overwrite_prompt(bool utf8) {
  // The C locale's terminal shows CP932 bytes, so the UTF-8 literal is converted for it;
  // unconverted it would match nothing in that output.
  std::string prompt = "すでに[ out.wj2 ]があります  ( [O]..上書  [A]..追記  [ESC]..ｷｬﾝｾﾙ ) : ";
  return utf8 ? prompt : cp932::from_utf8(prompt);
}

// Converts into an existing worksheet on a terminal, answering O.
TerminalRun convert_over_existing(ConversionRun& run, const std::string& locale, bool utf8) {
  // In the type line a letter and the blanks after it give a field's width: E with three blanks
  // takes the 4 text bytes, Z with two the 3 zoned bytes. The pipe run in the test below repeats
  // this parameter file and record, because outputs and sheets are compared.
  run.dir().write("p.par", fixture::parameter_file({"E   Z  ", "L   ,"}));
  run.dir().write("in.dat", fixture::ebcdic("ｱｲｳ", 4) + fixture::zoned(-12, 3));
  // The old sheet has to be there before the program starts, or there would be no overwrite
  // question to answer.
  run.dir().write("out.wj2", "old");
  return run_on_terminal(HOSHIZU_EXE, {"p.par", "in.dat", "out.wj2"}, locale, run.dir().path(),
                         {{overwrite_prompt(utf8), "O"}});
}

}  // namespace

// Runs one conversion on a UTF-8 terminal, on a C-locale terminal and through a pipe, each in its
// own ConversionRun so that no run meets another's sheet. The checks form a chain: the UTF-8
// output equals the decoded C output, and the C output equals the pipe's raw bytes.
TEST(Terminal, AConversionSpeaksTheTerminalsEncodingAndAsksReadably) {
  ConversionRun utf8Run;
  TerminalRun utf8 = convert_over_existing(utf8Run, kUtf8Locale, true);
  ConversionRun cRun;
  TerminalRun c = convert_over_existing(cRun, "C", false);
  ConversionRun pipeRun;
  pipeRun.dir().write("out.wj2", "old");
  ProcessResult piped = pipeRun.convert(fixture::parameter_file({"E   Z  ", "L   ,"}),
                                        fixture::ebcdic("ｱｲｳ", 4) + fixture::zoned(-12, 3), "O");
  ASSERT_TRUE(utf8.promptsSeen) << utf8.output;
  ASSERT_TRUE(c.promptsSeen) << cp932::to_utf8(c.output);
  EXPECT_EQ(utf8.status, 0);
  EXPECT_EQ(c.status, 0);
  EXPECT_EQ(piped.status, 0);
  EXPECT_EQ(utf8.output, cp932::to_utf8(c.output));
  EXPECT_EQ(c.output, piped.output) << "the C locale gets the bytes a pipe gets";
  EXPECT_EQ(utf8.output.substr(0, banner_text().size()), banner_text());
  EXPECT_NE(utf8.output.find("  done\n"), std::string::npos) << utf8.output;
  // The console's spelling changes no file.
  EXPECT_EQ(utf8Run.sheet(), cRun.sheet());
  EXPECT_EQ(utf8Run.sheet(), pipeRun.sheet());
}

TEST(Terminal, TheDumpsPromptsComeBeforeTheirAnswers) {
  const std::vector<std::string> prompts = {
      "入力ファイル名     ( Ex. abc.bin ): ", "レコード長         ( Ex. 55 )     : ",
      "レコード番号       ( Ex. 1 )      : ", "出力ファイル名     ( Ex. def.par ): "};
  const std::vector<std::string> keys = {"in.dat\n", "2\n", "1\n", "s.par\n"};
  TerminalRun runs[2];
  std::string skeletons[2];
  // The loop value picks the console form and is also the index of its results: 0 for the C
  // locale, 1 for UTF-8.
  for (int utf8 = 0; utf8 < 2; ++utf8) {
    ConversionRun run;
    // Two bytes make exactly one record of the length 2 given in keys, so record number 1 exists.
    run.dir().write("in.dat", "\xC1\xC2");
    std::vector<TerminalAnswer> answers;
    for (size_t i = 0; i < prompts.size(); ++i)
      answers.push_back({utf8 ? prompts[i] : cp932::from_utf8(prompts[i]), keys[i]});
    runs[utf8] = run_on_terminal(HOSHIZU_EXE, {"/D"}, utf8 ? kUtf8Locale : "C", run.dir().path(), answers);
    skeletons[utf8] = run.dir().read("s.par");
    EXPECT_TRUE(runs[utf8].promptsSeen) << cp932::to_utf8(runs[utf8].output);
    EXPECT_EQ(runs[utf8].status, 0);
  }
  EXPECT_EQ(runs[1].output, cp932::to_utf8(runs[0].output));
  EXPECT_NE(runs[1].output.find("ファイル[ s.par ]に書き込まれました"), std::string::npos) << runs[1].output;
  EXPECT_EQ(skeletons[1], skeletons[0]) << "the skeleton stays CP932 without --utf-8";
  // After a blank line for the two columns comes the record in hexadecimal, read downwards: C1 C2
  // gives the high digits CC over the low digits 12. Three lines of two characters and a newline
  // make the 9 bytes compared.
  EXPECT_EQ(skeletons[0].substr(0, 9), "  \nCC\n12\n");
}

TEST(Terminal, TheTemplateAndTheUsageFollowTheConsole) {
  TempDir dir;
  TerminalRun utf8Template = run_on_terminal(HOSHIZU_EXE, {"/P"}, kUtf8Locale, dir.path());
  EXPECT_EQ(utf8Template.output, cp932::to_utf8(template_bytes()));
  TerminalRun cTemplate = run_on_terminal(HOSHIZU_EXE, {"/P"}, "C", dir.path());
  EXPECT_EQ(cTemplate.output, template_bytes());
  // --console forces a form, on a terminal or through a pipe.
  std::string usage = run_hoshizu({}).output;
  EXPECT_EQ(run_on_terminal(HOSHIZU_EXE, {"--console=cp932"}, kUtf8Locale, dir.path()).output, usage);
  EXPECT_EQ(run_on_terminal(HOSHIZU_EXE, {}, "C", dir.path()).output, usage);
  EXPECT_EQ(run_hoshizu({"--console=utf-8"}).output, cp932::to_utf8(usage));
  EXPECT_EQ(run_on_terminal(HOSHIZU_EXE, {}, kUtf8Locale, dir.path()).output, cp932::to_utf8(usage));
}

// A UTF-8 locale that is not installed (newlocale fails) still gives a
// terminal UTF-8; HOSHIZU_CONSOLE forces a form below --console.
TEST(Terminal, AMissingUtf8LocaleAndHoshizuConsoleChooseTheForm) {
  TempDir dir;
  const std::string usage = run_hoshizu({}).output;
  const std::string utf8Usage = cp932::to_utf8(usage);
  // The codeset is recognised from the name alone, also as lower-case utf8 with a modifier behind
  // it; xx_XX names none and gets CP932.
  EXPECT_EQ(run_on_terminal(HOSHIZU_EXE, {}, "xx_XX.UTF-8", dir.path()).output, utf8Usage);
  EXPECT_EQ(run_on_terminal(HOSHIZU_EXE, {}, "xx_XX.utf8@euro", dir.path()).output, utf8Usage);
  EXPECT_EQ(run_on_terminal(HOSHIZU_EXE, {}, "xx_XX", dir.path()).output, usage);
  struct Case {
    const char* variable;
    std::vector<std::string> arguments;
    const char* locale;
    bool utf8;
  } cases[] = {
      {"cp932", {}, kUtf8Locale, false}, {"CP932", {"--console=utf-8"}, "C", true},  // the option wins
      {"utf-8", {}, "C", true},          {"UTF8", {"--console=cp932"}, kUtf8Locale, false},
      {"latin1", {}, kUtf8Locale, true},  // a value it does not know is ignored
  };
  for (const Case& c : cases) {
    // The variable is set in this test process for the child to inherit, and removed straight
    // after the run so that later tests do not start with a forced form. Both expected texts were
    // taken before the loop, while it was not yet set here.
    setenv("HOSHIZU_CONSOLE", c.variable, 1);
    TerminalRun run = run_on_terminal(HOSHIZU_EXE, c.arguments, c.locale, dir.path());
    unsetenv("HOSHIZU_CONSOLE");
    EXPECT_EQ(run.output, c.utf8 ? utf8Usage : usage) << c.variable;
  }
}

// A job from cron: no terminal, an empty environment but the variable.
TEST(Terminal, ACronJobGetsUtf8FromHoshizuConsoleAndTheSameFiles) {
  ConversionRun run;
  run.dir().write("p.par", fixture::parameter_file({"E   Z  ", "L   ,"}));
  run.dir().write("in.dat", fixture::ebcdic("ｱｲｳ", 4) + fixture::zoned(-12, 3));
  // env -i empties the environment, so the variable has to be written after it, at the end of job;
  // setsid takes the terminal away.
  const std::string job = "cd '" + run.dir().path() + "' && exec setsid /usr/bin/env -i ";
  const std::string command = std::string(HOSHIZU_EXE) + " p.par in.dat ";
  ProcessResult cron = run_process("/bin/sh", {"-c", job + "HOSHIZU_CONSOLE=utf-8 " + command + "a.wj2 2>&1"});
  // This run has its own output name: with a.wj2 again it would find the first run's sheet and ask
  // about it.
  ProcessResult plain = run_process("/bin/sh", {"-c", job + command + "b.wj2 2>&1"});
  EXPECT_EQ(cron.status, 0);
  EXPECT_EQ(plain.status, 0);
  EXPECT_EQ(cron.output, finished_run_text(1, 1));
  EXPECT_EQ(plain.output, cp932::from_utf8(finished_run_text(1, 1)));
  EXPECT_EQ(run.dir().read("a.wj2"), run.dir().read("b.wj2"));
}
