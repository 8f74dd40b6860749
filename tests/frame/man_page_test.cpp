// The manual pages: groff formats them without a single warning, and
// make install puts them where man looks.
#include <gtest/gtest.h>

#include <string>

#include "support/process.h"
#include "support/temp_dir.h"

namespace {

const std::string kSource = HOSHIZU_SOURCE_DIR;
const char* const kPages[] = {"hoshizu.1", "wj2cat.1"};

// Folds the error stream into the output, so that groff's warnings can be checked as text. In a
// chain of commands the redirection covers the last one.
ProcessResult shell(const std::string& command) { return run_process("/bin/sh", {"-c", command + " 2>&1"}); }

}  // namespace

TEST(ManPage, FormatsWithoutWarnings) {
  if (shell("command -v groff").status != 0) GTEST_SKIP() << "groff is not installed (scripts/install-deps test)";
  for (const char* page : kPages) {
    // With -z groff prints no page, so whatever appears in the output is a warning.
    ProcessResult result = shell("groff -ww -z -man " + kSource + "/man/" + page);
    EXPECT_EQ(result.status, 0) << page;
    EXPECT_EQ(result.output, "") << page;
  }
  // The options behind -P stop the terminal driver from overstriking bold and underlined text,
  // which would put backspaces inside the words searched for.
  ProcessResult rendered = shell("groff -man -Tascii -P-cbu " + kSource + "/man/hoshizu.1");
  for (const char* word : {"SYNOPSIS", "EXIT STATUS", "FILES", "EXAMPLES", "--param-encoding", "NEW PAGE=", "LOCATE="})
    EXPECT_NE(rendered.output.find(word), std::string::npos) << word;
}

TEST(ManPage, InstallPutsThePagesInShareManMan1) {
  TempDir prefix;
  // The temporary prefix keeps the installation out of the system's own directories.
  ProcessResult result = shell("cmake --install " + std::string(HOSHIZU_BIN_DIR) + " --prefix " + prefix.path());
  ASSERT_EQ(result.status, 0) << result.output;
  for (const char* page : kPages) {
    EXPECT_EQ(prefix.read(std::string("share/man/man1/") + page), shell("cat " + kSource + "/man/" + page).output)
        << page;
  }
  EXPECT_TRUE(prefix.exists("bin/hoshizu"));
}
