// The workbook library's scratch directory: made private, held open, removed
// whole; and, as a next run finds them beside its output, the directories a
// killed run left removed while everything else of a name like theirs (a
// link, another user's, one a live run holds, one with more than files in
// it) stays as it is.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/cp932.h"
#include "platform/held_directory.h"
#include "platform/scratch_directory.h"
#include "support/own_files.h"
#include "support/process.h"
#include "support/temp_dir.h"

namespace {

// A pid that no process has: this test's children are reaped at once.
long gone_pid() {
  pid_t child = fork();
  if (child == 0) _exit(0);
  int status = 0;
  waitpid(child, &status, 0);
  return child;
}

std::string left_name(long pid, const char* random = "0123456789abcdef") {
  return ".out.xlsx.hoshizu-parts." + std::to_string(pid) + "." + random;
}

// A directory as a killed run leaves it: mode 0700, a file of the library's in it.
void make_left(const TempDir& dir, const std::string& name, mode_t mode = 0700) {
  ASSERT_EQ(mkdir(dir.file(name).c_str(), mode), 0);
  ASSERT_EQ(chmod(dir.file(name).c_str(), mode), 0);
  dir.write(name + "/tmp.Ab12Cd", "rows");
}

TEST(ScratchDirectory, IsPrivateHeldOpenAndRemovedWhole) {
  TempDir dir;
  mode_t before = umask(0);  // the directory's mode does not depend on the umask
  ScratchDirectory scratch;
  ASSERT_TRUE(scratch.make(HeldDirectory::open(dir.path()).fd(), "out.xlsx"));
  umask(before);
  std::vector<std::string> names = own_files(dir);
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(names[0].rfind(".out.xlsx.hoshizu-parts." + std::to_string(getpid()) + ".", 0), 0u) << names[0];
  EXPECT_EQ(mode_of(dir.file(names[0])), 0700u);
  EXPECT_EQ(scratch.path().rfind("/proc/self/fd/", 0), 0u);
  // A file made through the held name lands in the directory.
  std::string part = scratch.path() + "/tmp.x";
  std::FILE* file = std::fopen(part.c_str(), "w");
  ASSERT_NE(file, nullptr);
  std::fclose(file);
  EXPECT_TRUE(dir.exists(names[0] + "/tmp.x"));
  scratch.remove();
  EXPECT_TRUE(own_files(dir).empty());
}

TEST(LeftScratchDirectories, OnlyAKilledRunsOwnAreRemoved) {
  TempDir dir, target;
  long dead = gone_pid();
  std::string left = left_name(dead);
  make_left(dir, left);
  std::string open = left_name(dead, "00000000000000aa");
  make_left(dir, open, 0755);  // readable by others: not as a run makes it
  std::string live = left_name(getpid());
  make_left(dir, live);
  std::string nested = left_name(dead, "00000000000000bb");
  make_left(dir, nested);
  ASSERT_EQ(mkdir(dir.file(nested + "/sub").c_str(), 0700), 0);
  std::string foreign = left_name(dead, "00000000000000cc");
  make_left(dir, foreign);
  bool asRoot = geteuid() == 0;
  if (asRoot) {
    ASSERT_EQ(chown(dir.file(foreign).c_str(), 65534, 65534), 0);
  }
  std::string link = left_name(dead, "00000000000000dd");
  target.write("keep", "another user's file");
  ASSERT_EQ(chmod(target.path().c_str(), 0700), 0);
  ASSERT_EQ(symlink(target.path().c_str(), dir.file(link).c_str()), 0);
  std::string otherOutput = ".other.xlsx.hoshizu-parts." + std::to_string(dead) + ".0123456789abcdef";
  make_left(dir, otherOutput);

  remove_left_scratch_directories(HeldDirectory::open(dir.path()).fd(), "out.xlsx");

  EXPECT_FALSE(dir.exists(left));
  for (const std::string& kept : {open, live, nested, otherOutput})
    EXPECT_TRUE(dir.exists(kept + "/tmp.Ab12Cd")) << kept;
  if (asRoot) {
    EXPECT_TRUE(dir.exists(foreign + "/tmp.Ab12Cd"));
  }
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file(link)));
  EXPECT_EQ(target.read("keep"), "another user's file");
}

// The next run into the output clears what a killed run left, and its own
// directory is gone when it ends.
TEST(LeftScratchDirectories, TheNextRunIntoTheWorkbookClearsThem) {
  TempDir dir;
  dir.write("p.par", "E \nWRITE=O\n");
  dir.write("in.dat", "\xC1\xC2");
  std::string left = left_name(gone_pid());
  make_left(dir, left);
  ProcessResult result = run_hoshizu({"p.par", "in.dat", "out.xlsx"}, "", dir.path());
  EXPECT_EQ(result.status, 0) << cp932::to_utf8(result.output);
  EXPECT_TRUE(own_files(dir).empty());
  EXPECT_TRUE(dir.exists("out.xlsx"));
}

}  // namespace
