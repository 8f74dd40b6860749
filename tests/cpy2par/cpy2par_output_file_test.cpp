// cpy2par -o over an existing file, end to end: the file is replaced by the
// whole parameter file or not at all, and nothing of the run's own stays
// beside it.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "copybook_support.h"
#include "platform/file_lock.h"
#include "support/child_process.h"
#include "support/own_files.h"
#include "support/temp_dir.h"

namespace {

const std::string kCpy2par = std::string(HOSHIZU_BIN_DIR) + "/cpy2par";
const std::string kOld = "old bytes\n";

// A copybook and an old parameter file (mode 0600) in a directory.
struct OldFile {
  OldFile() {
    dir.write("good.cpy", copybook::fixed({"01 R.", "05 A PIC X.", "05 B PIC S9(4) COMP."}));
    dir.write("old.par", kOld);
    chmod(dir.file("old.par").c_str(), 0600);
  }
  ChildResult run(const std::string& output, rlim_t fileSizeLimit = RLIM_INFINITY) const {
    ChildOptions options;
    options.directory = dir.path();
    options.fileSizeLimit = fileSizeLimit;
    options.timeoutSeconds = 10;
    return run_child(kCpy2par, {"good.cpy", "-o", output}, options);
  }
  TempDir dir;
};

}  // namespace

// Each way the write can fail: status 1, the reason, the old file as it was.
TEST(Cpy2parOutputFile, AFailedWriteLeavesTheOldFile) {
  struct Case {
    const char* name;
    std::string output;
    rlim_t fileSizeLimit;  // the parameter file is some 180 bytes
    bool lockedByAnotherRun;
    std::string reason;
  };
  const Case cases[] = {
      {"a disk that fills", "old.par", 100, false, "File too large"},
      {"a disk that fills, a new file", "new.par", 100, false, "File too large"},
      {"another run writes it", "old.par", RLIM_INFINITY, true, "another run is writing it"},
      {"no such directory", "nodir/new.par", RLIM_INFINITY, false, "No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OldFile old;
    FileLock lock;
    if (c.lockedByAnotherRun) {
      ASSERT_EQ(lock.take(old.dir.file(c.output)), FileLock::Outcome::Taken);
    }
    ChildResult result = old.run(c.output, c.fileSizeLimit);
    lock.release();
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.errors, "cpy2par: cannot write " + c.output + ": " + c.reason + "\n");
    EXPECT_EQ(old.dir.read("old.par"), kOld);
    EXPECT_EQ(mode_of(old.dir.file("old.par")), 0600u);
    EXPECT_FALSE(old.dir.exists("new.par"));
    EXPECT_EQ(own_files(old.dir), std::vector<std::string>{});
  }
}

// A directory, a FIFO or a device is refused, and stays what it is (a FIFO
// or a device was once replaced by a regular file).
TEST(Cpy2parOutputFile, AnOutputThatIsNoRegularFileIsRefused) {
  OldFile old;
  ASSERT_EQ(mkdir(old.dir.file("folder").c_str(), 0755), 0);
  ASSERT_EQ(mkfifo(old.dir.file("pipe").c_str(), 0644), 0);
  // The device through a link: a faulty run would replace the link, never the device.
  ASSERT_EQ(symlink("/dev/null", old.dir.file("null.par").c_str()), 0);
  for (const std::string& output : {std::string("folder"), std::string("pipe"), std::string("null.par")}) {
    SCOPED_TRACE(output);
    ChildResult result = old.run(output);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.errors, "cpy2par: cannot write " + output + ": it is not a regular file\n");
  }
  EXPECT_TRUE(std::filesystem::is_directory(old.dir.file("folder")));
  EXPECT_TRUE(std::filesystem::is_fifo(old.dir.file("pipe")));
  EXPECT_TRUE(std::filesystem::is_symlink(old.dir.file("null.par")));
  EXPECT_EQ(own_files(old.dir), std::vector<std::string>{});
}

// A replaced file keeps its access rights; a symbolic link to it stays a
// link and the file it names gets the new bytes.
TEST(Cpy2parOutputFile, AReplacedFileKeepsItsModeAndLink) {
  OldFile old;
  ASSERT_EQ(symlink("old.par", old.dir.file("link.par").c_str()), 0);
  ChildOptions options;
  options.directory = old.dir.path();
  std::string expected = run_child(kCpy2par, {"good.cpy"}, options).output;
  ASSERT_FALSE(expected.empty());
  ChildResult result = old.run("link.par");
  EXPECT_EQ(result.status, 0) << result.errors;
  EXPECT_EQ(old.dir.read("old.par"), expected);
  EXPECT_TRUE(std::filesystem::is_symlink(old.dir.file("link.par")));
  EXPECT_EQ(mode_of(old.dir.file("old.par")), 0600u);
  EXPECT_EQ(own_files(old.dir), std::vector<std::string>{});
}
