#include "platform/path.h"

#include <gtest/gtest.h>

TEST(Path, SplitsAndJoins) {
  struct Case {
    const char* path;
    const char* directory;
    const char* baseName;
    const char* extension;
  } cases[] = {
      {"/usr/local/bin/hoshizu", "/usr/local/bin/", "hoshizu", ""},
      {"data/SALES.DAT", "data/", "SALES", "DAT"},
      {"a.b.c", "", "a.b", "c"},
      {"dir/.hidden", "dir/", ".hidden", ""},
  };
  for (const Case& c : cases) {
    PathParts parts = split_path(c.path);
    EXPECT_EQ(parts.directory, c.directory) << c.path;
    EXPECT_EQ(parts.baseName, c.baseName) << c.path;
    EXPECT_EQ(parts.extension, c.extension) << c.path;
    EXPECT_EQ(join_path(parts), c.path);
  }
}

TEST(Path, GaijiFileSitsBesideTheProgram) {
  PathParts parts = split_path("/usr/local/bin/hoshizu");
  parts.extension = "GAI";
  EXPECT_EQ(join_path(parts), "/usr/local/bin/hoshizu.GAI");
}

TEST(Path, ProgramPathComesFromTheSystem) {
  EXPECT_EQ(program_path("ignored")[0], '/');
}
