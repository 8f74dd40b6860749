// The manual pages: groff formats them without a single warning, each
// documents what its program offers, and make install puts them where man
// looks.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/process.h"
#include "support/temp_dir.h"

namespace {

const std::string kSource = HOSHIZU_SOURCE_DIR;
const std::string kBin = HOSHIZU_BIN_DIR;

struct ManPage {
  const char* page;
  const char* usageCommand;         // prints the program's own list of options
  std::vector<const char*> topics;  // texts the rendered page must hold
};

const ManPage kPages[] = {
    {"hoshizu.1",
     "hoshizu --help",
     {"SYNOPSIS",
      "EXIT STATUS",
      "FILES",
      "EXAMPLES",
      "--param-encoding",
      "NEW PAGE=",
      "LOCATE=",
      "RECFM=F | V | VB | L",
      "CODEPAGE=name",
      "OUTPUT FILES",
      ".csv",
      ".xlsx",
      "WARNINGS",
      "Unreadable numbers",
      "Long records",
      "binary integer, signed",
      "2 x length - 1",
      "All or nothing",
      "examples/jef78.GAI",
      "cpy2par(1)",
      "ENVIRONMENT",
      "HOSHIZU_CONSOLE=utf-8|cp932",
      "sales.dat - | sort | head",
      "FINDING THE LAYOUT",
      "--show parameter-file input-file [first [count]]",
      "hoshizu /D sales.dat 0 5 guess.par --guess"}},
    {"wj2cat.1",
     "wj2cat --help",
     {"SYNOPSIS", "EXIT STATUS", "EXAMPLES", "--records", "--xlsx", "temporary file", "wj2cat - | head"}},
    {"cpy2par.1",
     "cpy2par --help",
     {"SYNOPSIS", "EXIT STATUS", "EXAMPLES", "OCCURS", "REDEFINES", "COMP-3", "What becomes S", "examples/sales.cpy"}},
};

ProcessResult shell(const std::string& command) { return run_process("/bin/sh", {"-c", command + " 2>&1"}); }

// The page as man shows it, without hyphenation and with every run of
// blanks and line ends as one blank, so that a text is found wherever the
// lines happen to break.
std::string rendered(const char* page) {
  std::string text = shell("groff -man -rHY=0 -Tascii -P-cbu " + kSource + "/man/" + page).output;
  return std::regex_replace(text, std::regex("\\s+"), " ");
}

// The options a usage text names: words that begin with one or two hyphens
// and a letter ("--console=utf-8|cp932" names --console).
std::set<std::string> options_named(const std::string& usage) {
  static const std::regex option("(^|[\\s\\[])(--?[a-z][a-z0-9-]*)");
  std::set<std::string> names;
  for (auto it = std::sregex_iterator(usage.begin(), usage.end(), option); it != std::sregex_iterator(); ++it)
    names.insert((*it)[2].str());
  return names;
}

}  // namespace

TEST(ManPage, FormatsWithoutWarnings) {
  if (shell("command -v groff").status != 0) GTEST_SKIP() << "groff is not installed (scripts/install-deps test)";
  for (const ManPage& page : kPages) {
    ProcessResult result = shell("groff -ww -z -man " + kSource + "/man/" + page.page);
    EXPECT_EQ(result.status, 0) << page.page;
    EXPECT_EQ(result.output, "") << page.page;
    std::string text = rendered(page.page);
    for (const char* topic : page.topics) EXPECT_NE(text.find(topic), std::string::npos) << page.page << ": " << topic;
  }
}

TEST(ManPage, DocumentsEveryOptionItsProgramLists) {
  if (shell("command -v groff").status != 0) GTEST_SKIP() << "groff is not installed (scripts/install-deps test)";
  for (const ManPage& page : kPages) {
    std::string usage = shell(kBin + "/" + page.usageCommand).output;
    std::set<std::string> options = options_named(usage);
    EXPECT_GE(options.size(), 2u) << page.page << " usage:\n" << usage;
    std::string text = rendered(page.page);
    for (const std::string& option : options)
      EXPECT_NE(text.find(option), std::string::npos) << page.page << ": " << option;
  }
}

TEST(ManPage, InstallPutsThePagesInShareManMan1) {
  TempDir prefix;
  ProcessResult result = shell("cmake --install " + kBin + " --prefix " + prefix.path());
  ASSERT_EQ(result.status, 0) << result.output;
  for (const ManPage& page : kPages) {
    EXPECT_EQ(prefix.read(std::string("share/man/man1/") + page.page),
              shell("cat " + kSource + "/man/" + page.page).output)
        << page.page;
  }
  for (const char* program : {"bin/hoshizu", "bin/wj2cat", "bin/cpy2par"})
    EXPECT_TRUE(prefix.exists(program)) << program;
}
