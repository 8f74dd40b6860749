// The Linux command line: long options taken out before the mode is chosen,
// --help and --version, the gaiji file named by option, UTF-8 templates and
// skeletons, and file names that merely look like the /D option.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/long_options.h"
#include "platform/cp932.h"
#include "support/conversion_fixture.h"
#include "support/record_fixture.h"
#include "support/stream_bytes.h"
#include "support/strict_worksheet.h"

namespace {

// Holds copies of what one parse leaves behind, so a case can compare it after the argument array
// is gone. The program name and the closing null are left out of the rest, and an empty faulty
// text stands for the null pointer that means no option was refused.
struct Taken {
  std::vector<std::string> rest;
  std::string faulty;
  LongOptions options;
};

// Calls the parser in-process on an array built like the one main receives. The list is taken by
// value because the array needs writable character pointers, and these point into the strings of
// this copy.
Taken take(std::vector<std::string> arguments) {
  // The program name must go in before any pointer is collected: inserting shifts the strings, and
  // pointers taken earlier would no longer fit them.
  arguments.insert(arguments.begin(), "hoshizu");
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  Taken taken;
  std::vector<char*> rest;
  const char* faulty = take_long_options(static_cast<int>(argv.size()), argv.data(), taken.options, rest);
  taken.faulty = faulty ? faulty : "";
  // The remaining arguments must end with a null as argv does, also when an option was refused.
  EXPECT_EQ(rest.back(), nullptr);
  // Skips the program name in front and the null at the end: {hoshizu, p.par, null} yields just
  // p.par.
  for (size_t i = 1; i + 1 < rest.size(); ++i) taken.rest.emplace_back(rest[i]);
  return taken;
}

// Kept in UTF-8, while the program prints CP932 by default, so each comparison converts one side
// first.
const std::string kUsage =
    "使い方：\n"
    "       HOSHIZU   ﾊﾟﾗﾒｰﾀｰﾌｧｲﾙ    入力EBCDICﾌｧｲﾙ    出力WJ2ﾌｧｲﾙ\n"
    "\n"
    "       HOSHIZU   /D  [入力EBCDICﾌｧｲﾙ] [ﾚｺｰﾄﾞ長] [ﾚｺｰﾄﾞ番号] [ﾊﾟﾗﾒｰﾀｰﾌｧｲﾙ]\n"
    "\n"
    "       HOSHIZU   /P  > ﾊﾟﾗﾒｰﾀｰﾌｧｲﾙ　：　ﾊﾟﾗﾒｰﾀｰ(ﾃﾝﾌﾟﾚｰﾄ)の出力\n";

}  // namespace

TEST(LongOptions, AreTakenOutWhereverTheyStandUpToDoubleDash) {
  // Only the first double dash is removed; a later one stays as an ordinary argument. Of several
  // faulty options the first is reported, and plain arguments after it are still collected:
  // "--recfm", "-" leaves "-" in the rest, since a value must be joined by an equals sign.
  struct Case {
    std::vector<std::string> arguments;
    std::vector<std::string> rest;
    std::string faulty;
  } cases[] = {
      {{"p.par", "--utf-8", "in", "out"}, {"p.par", "in", "out"}, ""},
      {{"--console=UTF-8", "/P"}, {"/P"}, ""},
      {{"--", "--help", "-D", "--"}, {"--help", "-D", "--"}, ""},
      {{"-D", "-", "/P"}, {"-D", "-", "/P"}, ""},
      {{"--helpme"}, {}, "--helpme"},
      {{"--console=latin1", "--nope"}, {}, "--console=latin1"},
      {{"--console"}, {}, "--console"},
      {{"--gaiji="}, {}, "--gaiji="},
      {{"--param-encoding=sjis"}, {}, "--param-encoding=sjis"},
      {{"--consoles=utf-8"}, {}, "--consoles=utf-8"},
      {{"--dir=", "--write"}, {}, "--dir="},
      {{"--recfm", "-"}, {"-"}, "--recfm"},
  };
  for (const Case& c : cases) {
    Taken taken = take(c.arguments);
    EXPECT_EQ(taken.rest, c.rest) << c.arguments[0];
    EXPECT_EQ(taken.faulty, c.faulty) << c.arguments[0];
  }
}

TEST(LongOptions, SetWhatTheyName) {
  Taken taken =
      take({"--help", "--version", "--utf-8", "--console=cp932", "--param-encoding=utf8", "--gaiji=/etc/x.GAI"});
  EXPECT_TRUE(taken.options.help);
  EXPECT_TRUE(taken.options.version);
  EXPECT_TRUE(taken.options.utf8Files);
  EXPECT_EQ(taken.options.console, ConsoleChoice::Cp932);
  EXPECT_EQ(taken.options.parameterEncoding, ParameterEncoding::Utf8);
  EXPECT_EQ(taken.options.gaijiPath, "/etc/x.GAI");
  Taken other = take({"--console=utf8", "--param-encoding=CP932"});
  EXPECT_EQ(other.options.console, ConsoleChoice::Utf8);
  EXPECT_EQ(other.options.parameterEncoding, ParameterEncoding::Cp932);
  // Each call to take starts from fresh options, so nothing set by the first list may show up
  // here.
  EXPECT_FALSE(other.options.help || other.options.version || other.options.utf8Files);
  EXPECT_FALSE(other.options.settings.writeMode || other.options.settings.recordFormat ||
               other.options.settings.codePage || other.options.settings.unprocessedDir);
  // The settings keep their values as typed: the conversion checks them.
  Taken settings = take({"--write=x", "--recfm=", "--codepage=IBM-939", "--dir=my dir/"});
  // An empty --recfm= is accepted and kept as empty text, whereas --dir= and --gaiji= without a
  // value are refused in the table above.
  EXPECT_EQ(settings.options.settings.writeMode, "x");
  EXPECT_EQ(settings.options.settings.recordFormat, "");
  EXPECT_EQ(settings.options.settings.codePage, "IBM-939");
  EXPECT_EQ(settings.options.settings.unprocessedDir, "my dir/");
}

TEST(CommandLine, HelpVersionAndAFaultyOption) {
  ProcessResult help = run_hoshizu({"--help"});
  EXPECT_EQ(help.status, 0);
  std::string helpText = cp932::to_utf8(help.output);
  // Only the beginning is compared, because the help goes on with the option list after the usage.
  EXPECT_EQ(helpText.substr(0, banner_text().size() + kUsage.size()), banner_text() + kUsage);
  EXPECT_NE(helpText.find("\n       --gaiji=ﾌｧｲﾙ "), std::string::npos) << helpText;
  // What the fixed template lacks is told here.
  for (const char* line : {"\n       --write=O|A ", "\n       ( W  ) UTF-16 文字 (NATIONAL)\n",
                           "\n       ( Rn ) EBCDIC", "RECFM=F|V|VB|L"})
    EXPECT_NE(helpText.find(line), std::string::npos) << line;
  EXPECT_EQ(run_hoshizu({"/P", "--help"}).output, help.output) << "help comes before any mode";

  ProcessResult version = run_hoshizu({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.output, "hoshizu (HOSHIZU Format Converter) 1.20\n");

  ProcessResult faulty = run_hoshizu({"p.par", "in", "out", "--verbose"});
  EXPECT_EQ(faulty.status, 255);
  // The refusal goes between the banner and the rest of the help. Both texts are UTF-8 here, so
  // the banner's size cuts the help at the right byte.
  EXPECT_EQ(cp932::to_utf8(faulty.output),
            banner_text() + "エラー：オプション[ --verbose ]は使えません\n\n" + helpText.substr(banner_text().size()));
}

TEST(CommandLine, UsageWithoutOptionsIsAsBefore) {
  // The first entry spells out its type because the bare braces after it give the loop nothing to
  // deduce an element type from.
  for (const std::vector<std::string>& arguments : {std::vector<std::string>{}, {"a", "b"}, {"/P", "x"}, {"--"}}) {
    ProcessResult result = run_hoshizu(arguments);
    EXPECT_EQ(result.status, 255);
    EXPECT_EQ(result.output, cp932::from_utf8(banner_text() + kUsage)) << arguments.size();
  }
}

// A first argument longer than two characters is a parameter file; the
// two-character spellings still dump.
TEST(CommandLine, FileNamesThatLookLikeTheDumpOptionConvert) {
  // Each name has a d or D as its second or third character, so a test that looked at the letter
  // alone would start a dump.
  for (std::string name : {"ADDR.PAR", "./d.par", "xd.par"}) {
    ConversionRun run;
    // Drops a leading "./" for the file to write. Without a slash, find returns npos, and adding 1
    // wraps to 0, which keeps the whole name.
    run.dir().write(name.substr(name.find('/') + 1), fixture::parameter_file({"E "}));
    run.dir().write("in.dat", "\xC1\xC2");
    ProcessResult result = run.run({name, "in.dat", "out.wj2"});
    EXPECT_EQ(result.status, 0) << name << ": " << cp932::to_utf8(result.output);
    EXPECT_EQ(cp932::to_utf8(result.output), finished_run_text(1, 1)) << name;
    EXPECT_EQ(sheet::cell_lines(run.sheet()), (std::vector<std::string>{"A1 'AB"})) << name;
  }
  for (std::string option : {"/D", "/d", "-D"}) {
    ConversionRun run;
    run.dir().write("in.dat", "\xC1\xC2");
    ProcessResult result = run.run({option, "in.dat", "2", "1", "s.par"});
    EXPECT_EQ(result.status, 0) << option << ": " << cp932::to_utf8(result.output);
    // Nine bytes are three lines of two characters: blanks for the layout, then the high and the
    // low hex digits of C1 C2, read downwards.
    EXPECT_EQ(run.dir().read("s.par").substr(0, 9), "  \nCC\n12\n") << option;
  }
}

// Without the leading double dash, --p.par would be refused as an unknown option.
TEST(CommandLine, ADoubleDashLetsAFileNameBeginWithDashes) {
  ConversionRun run;
  run.dir().write("--p.par", fixture::parameter_file({"E "}));
  run.dir().write("in.dat", "\xC1\xC2");
  ProcessResult result = run.run({"--", "--p.par", "in.dat", "out.wj2"});
  EXPECT_EQ(result.status, 0) << cp932::to_utf8(result.output);
  EXPECT_EQ(sheet::cell_lines(run.sheet()), (std::vector<std::string>{"A1 'AB"}));
}

TEST(CommandLine, TheGaijiFileNamedByOptionReplacesItsCodes) {
  ConversionRun run;
  run.dir().write("p.par", fixture::parameter_file({"J   "}));
  run.dir().write("in.dat", "\xA4\xA2\xB0\xA1");
  run.dir().write("mine.GAI", "B0A1 F040\n");
  ProcessResult result = run.run({"--gaiji=mine.GAI", "p.par", "in.dat", "out.wj2"});
  EXPECT_EQ(result.status, 0) << cp932::to_utf8(result.output);
  // B0A1 is mapped to F040, the first CP932 user-defined code, which is U+E000 in Unicode and EE
  // 80 80 in UTF-8. A4A2 is not in the file and keeps its usual character.
  EXPECT_EQ(sheet::cell_lines(run.sheet()), (std::vector<std::string>{"A1 'あ\xEE\x80\x80"}));

  // A file the user names must be there: the run stops before any output.
  ProcessResult missing = run.run({"--gaiji=none.GAI", "p.par", "in.dat", "new.wj2"});
  EXPECT_EQ(missing.status, 255);
  EXPECT_EQ(cp932::to_utf8(missing.output), banner_text() + "エラー：外字ファイル[ none.GAI ]がありません\n");
  // The output has a new name because out.wj2 already exists from the first run and would prove
  // nothing.
  EXPECT_FALSE(run.dir().exists("new.wj2"));
}

TEST(CommandLine, TheTemplateAndTheSkeletonInUtf8) {
  ProcessResult cp = run_hoshizu({"/P"});
  EXPECT_EQ(cp.output, template_bytes());
  ProcessResult utf8 = run_hoshizu({"--utf-8", "/P"});
  EXPECT_EQ(utf8.status, 0);
  EXPECT_EQ(utf8.output, cp932::to_utf8(template_bytes()));

  ConversionRun run;
  run.dir().write("in.dat", "\xC1\xC2");
  ASSERT_EQ(run.run({"/D", "in.dat", "2", "1", "cp.par"}).status, 0);
  // The option stands last here and first in the template run above; both places must work.
  ASSERT_EQ(run.run({"-d", "in.dat", "2", "1", "u.par", "--utf-8"}).status, 0);
  std::string cpSkeleton = run.dir().read("cp.par");
  std::string utf8Skeleton = run.dir().read("u.par");
  EXPECT_EQ(utf8Skeleton, cp932::to_utf8(cpSkeleton));
  // Filled in the same way, the two skeletons convert alike.
  auto filled = [](const std::string& skeleton) { return "E \n" + skeleton.substr(skeleton.find(";")); };
  // Everything before the first semicolon, the blank layout line and the hex digits, gives way to
  // a real layout of one two-byte field.
  run.dir().write("cp.par", filled(cpSkeleton));
  run.dir().write("u.par", filled(utf8Skeleton));
  ProcessResult fromCp = run.run({"cp.par", "in.dat", "a.wj2"});
  // No encoding option is given, so the program has to recognise the UTF-8 parameter file by
  // itself.
  ProcessResult fromUtf8 = run.run({"u.par", "in.dat", "b.wj2"});
  EXPECT_EQ(fromCp.status, 0) << cp932::to_utf8(fromCp.output);
  EXPECT_EQ(run.dir().read("a.wj2"), run.dir().read("b.wj2"));
  EXPECT_EQ(sheet::cell_lines(run.dir().read("b.wj2")), (std::vector<std::string>{"A1 'AB"}));
}
