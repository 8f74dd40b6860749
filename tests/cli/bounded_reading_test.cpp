// Inputs without end and memory that runs out: a parameter file or copybook
// without line ends is refused at its first line too long, its rest unread
// (/dev/zero ends only that way), and a run that cannot get memory says so
// and ends as any failure does, leaving no file of its own and every old
// file as it was. The real executables.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <string>
#include <vector>

#include "platform/cp932.h"
#include "support/child_process.h"
#include "support/own_files.h"
#include "support/process.h"
#include "support/sanitized_build.h"
#include "support/temp_dir.h"

namespace {

const std::string kTooLong = "１レコードが長すぎます  (Max 8192 Byte)\n";

TEST(EndlessParameterFile, IsRefusedAtItsFirstLineTooLong) {
  TempDir dir;
  dir.write("in.dat", "\xC1\xC2");
  ChildOptions here;
  here.directory = dir.path();
  ChildResult zero = run_child(HOSHIZU_EXE, {"/dev/zero", "in.dat", "out.wj2"}, here);
  EXPECT_EQ(zero.status, 255);
  EXPECT_NE(cp932::to_utf8(zero.output).find("/dev/zero(    1):" + kTooLong), std::string::npos)
      << cp932::to_utf8(zero.output);
  // A pipe whose second line never ends: the lines before it are read, and
  // the reading stops there (the writer then ends on its broken pipe).
  std::string endless =
      "{ printf 'E \\n;'; cat /dev/zero; } | \"" + std::string(HOSHIZU_EXE) + "\" /dev/stdin in.dat out.wj2";
  ChildResult piped = run_child("/bin/sh", {"-c", endless}, here);
  EXPECT_EQ(piped.status, 255);
  EXPECT_NE(cp932::to_utf8(piped.output).find("/dev/stdin(    2):" + kTooLong + "\n上記の設定に誤りがあります\n"),
            std::string::npos)
      << cp932::to_utf8(piped.output);
  EXPECT_FALSE(dir.exists("out.wj2"));
  EXPECT_TRUE(own_files(dir).empty());
}

TEST(EndlessCopybook, IsRefusedAtItsFirstLineTooLong) {
  ChildResult result = run_child(HOSHIZU_BIN_DIR "/cpy2par", {"/dev/zero"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.errors, "/dev/zero:1: the line is longer than 65536 bytes\n");
  EXPECT_EQ(result.output, "");
}

// Every limit of the address space from where the program cannot start to
// where it has all it needs, in steps of 128 KB: each run ends with 0 or
// 255 (127: the loader found no room),
// never by a signal, and a run that ends with 255 leaves the old output as
// it was and nothing of its own.
TEST(MemoryThatRunsOut, EndsTheRunAsAFailure) {
  if (kSanitizedBuild) GTEST_SKIP() << "a sanitizer's address space is not limited by RLIMIT_AS";
  TempDir dir;
  dir.write("p.par", cp932::from_utf8("E   Z   \nL   F\nWRITE=O\nLINE2=0 x\"E2\"\nDIR=./\n"));
  std::string records;
  for (int i = 0; i < 2000; ++i)
    records += i % 7 == 0 ? "\xE2\xC2\xC3\xC4\xF0\xF1\xF2\xC3" : "\xC1\xC2\xC3\xC4\xF0\xF1\xF2\xC3";
  dir.write("in.dat", records);
  int memoryMessages = 0;
  for (const char* output : {"out.wj2", "out.csv", "out.xlsx"}) {
    ASSERT_EQ(run_hoshizu({"p.par", "in.dat", output}, "", dir.path()).status, 0);
    std::string old = dir.read(output), oldIgn = dir.read("in.IGN");
    for (rlim_t limit = 4 << 20; limit <= 13 << 20; limit += 128 << 10) {
      ChildOptions limited;
      limited.directory = dir.path();
      limited.addressSpaceLimit = limit;
      ChildResult result = run_child(HOSHIZU_EXE, {"p.par", "in.dat", output}, limited);
      std::string console = cp932::to_utf8(result.output);
      ASSERT_TRUE(result.status == 0 || result.status == 255 || result.status == 127)
          << output << " at " << (limit >> 10) << " KB: " << result.status << "\n"
          << console << result.errors;
      if (result.status != 0) {
        EXPECT_EQ(dir.read(output), old) << output << " at " << (limit >> 10) << " KB";
        EXPECT_EQ(dir.read("in.IGN"), oldIgn) << output << " at " << (limit >> 10) << " KB";
      }
      EXPECT_TRUE(own_files(dir).empty()) << output << " at " << (limit >> 10) << " KB";
      if (console.find("メモリーが足りません") != std::string::npos) ++memoryMessages;
    }
  }
  EXPECT_GT(memoryMessages, 0);
}

}  // namespace
