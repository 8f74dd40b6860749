// --help and --version of the three programs: each answers both on standard
// output with status 0, in one form (the version line, a line saying what
// the program does, an empty line, the usage and the options).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp932.h"
#include "support/child_process.h"

namespace {

const std::string kBin = HOSHIZU_BIN_DIR;

struct Program {
  const char* name;
  const char* usageStart;  // how its usage begins, after the empty line
};

const Program kPrograms[] = {
    {"hoshizu", "使い方：\n"},
    {"wj2cat", "usage: wj2cat [--records] FILE\n"},
    {"cpy2par", "usage: cpy2par COPYBOOK [-o FILE]"},
};

}  // namespace

TEST(EveryProgram, AnswersVersionAndHelpWithStatusZero) {
  for (const Program& program : kPrograms) {
    const std::string versionLine = std::string(program.name) + " (HOSHIZU Format Converter) 1.20\n";
    ChildResult version = run_child(kBin + "/" + program.name, {"--version"});
    EXPECT_EQ(version.status, 0) << program.name;
    EXPECT_EQ(version.output, versionLine) << program.name;
    EXPECT_EQ(version.errors, "") << program.name;

    ChildResult help = run_child(kBin + "/" + program.name, {"--help"});
    std::string text = cp932::to_utf8(help.output);
    EXPECT_EQ(help.status, 0) << program.name;
    EXPECT_EQ(help.errors, "") << program.name;
    size_t secondLine = text.find('\n') + 1;
    size_t usage = text.find("\n\n", secondLine) + 2;
    // hoshizu's banner is its own first line; the tools give their version line.
    if (std::string(program.name) != "hoshizu") {
      EXPECT_EQ(text.substr(0, secondLine), versionLine);
    }
    EXPECT_NE(secondLine, text.find('\n', secondLine)) << program.name << ": a line of what it does";
    EXPECT_EQ(text.find(program.usageStart, usage), usage) << text;
    for (const char* option : {"--help", "--version", "--"})
      EXPECT_NE(text.find(std::string("  ") + option + " "), std::string::npos) << program.name << ": " << option;
  }
}

// The usage errors stay as they were: the usage on standard error, status 2
// for the tools.
TEST(EveryProgram, AUsageErrorIsStillStatusTwoForTheTools) {
  struct Case {
    const char* program;
    std::vector<std::string> arguments;
  } cases[] = {{"wj2cat", {}},
               {"wj2cat", {"--cells", "x"}},
               {"wj2cat", {"--help", "--records", "x"}},
               {"cpy2par", {}},
               {"cpy2par", {"--nope", "x.cpy"}}};
  for (const Case& c : cases) {
    ChildResult result = run_child(kBin + "/" + c.program, c.arguments);
    EXPECT_EQ(result.status, 2) << c.program;
    EXPECT_EQ(result.output, "") << c.program;
    EXPECT_EQ(result.errors.rfind(std::string("usage: ") + c.program, 0), 0u) << result.errors;
  }
}

TEST(EveryProgram, AHelpThatCannotBeWrittenFails) {
  for (const char* program : {"wj2cat", "cpy2par"}) {
    ChildOptions toFull;
    toFull.stdoutPath = "/dev/full";
    ChildResult result = run_child(kBin + "/" + program, {"--help"}, toFull);
    EXPECT_EQ(result.status, 1) << program;
    EXPECT_NE(result.errors.find("cannot write"), std::string::npos) << program << ": " << result.errors;
  }
}
