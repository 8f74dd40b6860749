// Whether two paths name one file: the test that keeps a run from writing
// over its own input.
#include "platform/binary_file.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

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
