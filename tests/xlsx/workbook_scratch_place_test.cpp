// Where the workbook library's scratch directory goes: into the directory
// the output's claim holds, whatever stands at the directory's path by the
// time the workbook is started. A link swapped in for the directory after
// the claim neither receives the scratch directory nor has the scratch
// directories in it cleared as if they were the output's.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_replacement.h"
#include "support/temp_dir.h"
#include "xlsx/xlsx_sheet.h"

namespace {

// The names in directory, "." and ".." left out.
std::vector<std::string> names_in(const std::string& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory))
    names.push_back(entry.path().filename().string());
  return names;
}

// A scratch directory as a killed run of this user's leaves it, beside out.xlsx in directory.
std::string make_left(const std::string& directory) {
  pid_t child = fork();
  if (child == 0) _exit(0);
  int status = 0;
  waitpid(child, &status, 0);
  std::string name = directory + "/.out.xlsx.hoshizu-parts." + std::to_string(child) + ".0123456789abcdef";
  EXPECT_EQ(mkdir(name.c_str(), 0700), 0);
  EXPECT_EQ(chmod(name.c_str(), 0700), 0);
  return name;
}

TEST(WorkbookScratch, GoesToTheHeldDirectoryNotThroughALinkSwappedIn) {
  TempDir dir;
  ASSERT_EQ(mkdir(dir.file("d").c_str(), 0755), 0);
  FileReplacement replacement;
  ASSERT_EQ(replacement.claim(dir.file("d/out.xlsx"), true), FileReplacement::Claim::Taken);
  ASSERT_TRUE(replacement.begin());
  // The claimed directory is moved away and a link put at its path.
  ASSERT_EQ(std::rename(dir.file("d").c_str(), dir.file("held").c_str()), 0);
  ASSERT_EQ(mkdir(dir.file("elsewhere").c_str(), 0755), 0);
  ASSERT_EQ(symlink("elsewhere", dir.file("d").c_str()), 0);
  std::string leftHeld = make_left(dir.file("held"));
  std::string leftElsewhere = make_left(dir.file("elsewhere"));

  XlsxSheet sheet;
  ASSERT_TRUE(sheet.create(replacement, xlsx::kGeneralFormat, dir.file("d/out.xlsx")));
  EXPECT_EQ(sheet.write_number(0, 0, 1.0, 0xFF), 0);
  // Beside the lock and the new file, the scratch directory.
  std::vector<std::string> held = names_in(dir.file("held"));
  EXPECT_EQ(held.size(), 3u);
  EXPECT_EQ(std::count_if(held.begin(), held.end(),
                          [](const std::string& name) { return name.rfind(".out.xlsx.hoshizu-parts.", 0) == 0; }),
            1);
  EXPECT_EQ(names_in(dir.file("elsewhere")),
            std::vector<std::string>{leftElsewhere.substr(leftElsewhere.rfind('/') + 1)});
  EXPECT_FALSE(std::filesystem::exists(leftHeld));  // cleared: the output's own

  ASSERT_TRUE(sheet.close());
  ASSERT_TRUE(replacement.commit());
  EXPECT_EQ(names_in(dir.file("held")), std::vector<std::string>{"out.xlsx"});
  EXPECT_TRUE(std::filesystem::exists(leftElsewhere));
}

}  // namespace
