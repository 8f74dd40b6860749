// Whether two paths name one file: the test that keeps a run from writing
// over its own input.
#include "platform/binary_file.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/uio.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "support/scratch_file.h"
#include "support/temp_dir.h"

namespace {

struct SameFileCase {
  const char* name;
  const char* first;
  const char* second;
  bool same;
};

// In a directory that holds A and B (same bytes), sub/, a hard link H and a
// symbolic link S to A.
const SameFileCase kSameFileCases[] = {
    {"OneSpelling", "A", "A", true},
    {"ThroughAnotherDirectory", "A", "sub/../A", true},
    {"HardLink", "A", "H", true},
    {"SymbolicLink", "S", "A", true},
    {"SameBytesOtherFile", "A", "B", false},
    {"SecondMissing", "A", "MISSING", false},
    {"BothMissing", "MISSING", "MISSING", false},
};

void PrintTo(const SameFileCase& c, std::ostream* os) { *os << c.name; }

class SameFile : public testing::TestWithParam<SameFileCase> {};

TEST_P(SameFile, TellsOneFileFromTwo) {
  TempDir dir;
  dir.write("A", "bytes");
  dir.write("B", "bytes");
  ASSERT_EQ(::mkdir(dir.file("sub").c_str(), 0777), 0);
  ASSERT_EQ(::link(dir.file("A").c_str(), dir.file("H").c_str()), 0);
  ASSERT_EQ(::symlink(dir.file("A").c_str(), dir.file("S").c_str()), 0);
  EXPECT_EQ(same_file(dir.file(GetParam().first), dir.file(GetParam().second)), GetParam().same);
  EXPECT_EQ(same_file(dir.file(GetParam().second), dir.file(GetParam().first)), GetParam().same);
}

INSTANTIATE_TEST_SUITE_P(Paths, SameFile, testing::ValuesIn(kSameFileCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace

// A gathered write takes more pieces than one system call does and pieces
// of every size (empty ones too), in their order: to a file, and through a
// pipe that its reader drains a few bytes at a time.
TEST(BinaryFileGathered, WritesEveryPieceInOrderAcrossCalls) {
  std::string all;
  for (int i = 0; i < 3000; ++i) all += std::string(static_cast<size_t>(i % 97), static_cast<char>('a' + i % 26));
  std::vector<struct iovec> pieces;
  size_t at = 0;
  for (int i = 0; i < 3000; ++i) {
    auto length = static_cast<size_t>(i % 97);
    pieces.push_back({all.data() + at, length});
    at += length;
  }
  TempDir dir;
  BinaryFile file = scratch_file(dir.file("gathered"));
  ASSERT_EQ(file.write_gathered(pieces.data(), pieces.size()), static_cast<long>(all.size()));
  ASSERT_TRUE(file.close());
  EXPECT_EQ(dir.read("gathered"), all);

  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  std::string received;
  std::thread reader([&] {
    char bytes[61];
    for (ssize_t got; (got = read(ends[0], bytes, sizeof bytes)) > 0;) received.append(bytes, static_cast<size_t>(got));
  });
  BinaryFile piped = BinaryFile::open_read_write("/dev/fd/" + std::to_string(ends[1]));
  long written = piped.write_gathered(pieces.data(), pieces.size());
  EXPECT_TRUE(piped.close());
  close(ends[1]);
  reader.join();
  close(ends[0]);
  EXPECT_EQ(written, static_cast<long>(all.size()));
  EXPECT_EQ(received, all);
}

// A write that stops part of the way through a piece gives the bytes that
// reached the file; one that fails before any byte gives -1.
TEST(BinaryFileGathered, APartialWriteThenAFailureGivesTheBytesWritten) {
  BinaryFile full = scratch_file("/dev/full");
  std::string bytes(5000, 'x');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>('a' + i % 26);
  struct iovec pieces[] = {{bytes.data(), 700}, {bytes.data() + 700, 4300}};
  EXPECT_EQ(full.write_gathered(pieces, 2), -1);

  TempDir dir;
  BinaryFile file = scratch_file(dir.file("limited"));
  struct rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  struct rlimit limited = old;
  limited.rlim_cur = 1000;  // the file may not grow past 1000 bytes: the write stops inside the second piece
  auto previous = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  long written = file.write_gathered(pieces, 2);
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, previous);
  EXPECT_EQ(written, 1000);
  EXPECT_TRUE(file.close());
  EXPECT_EQ(dir.read("limited"), bytes.substr(0, 1000));
}
