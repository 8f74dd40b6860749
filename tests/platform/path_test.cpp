/*
 * Checks that a path splits into directory, base name and extension and joins back unchanged, and
 * how names derived from a path are built.
 */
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
    // The directory keeps its slash and the extension has no dot, so joining adds a dot only for
    // an extension that is not empty: "hoshizu" gets none.
    EXPECT_EQ(join_path(parts), c.path);
  }
}

TEST(Path, GaijiFileSitsBesideTheProgram) {
  PathParts parts = split_path("/usr/local/bin/hoshizu");
  parts.extension = "GAI";
  EXPECT_EQ(join_path(parts), "/usr/local/bin/hoshizu.GAI");
}

TEST(Path, ProgramPathComesFromTheSystem) {
  // The argument has no slash, so a leading one cannot come from it.
  EXPECT_EQ(program_path("ignored")[0], '/');
}

// Lock and temporary names beside an output: a name of up to 200 bytes as
// it stands; longer names that share their first 200 bytes stay apart.
TEST(Path, NamesBesideLongNamesStayDistinct) {
  EXPECT_EQ(name_beside("out/a.wj2", ".x"), "out/.a.wj2.x");
  std::string fits(200, 'a');
  EXPECT_EQ(name_beside(fits, ".hoshizu-lock"), "." + fits + ".hoshizu-lock");
  // Both names are 238 bytes long and first differ at byte 232, so cutting them at 200 would make
  // them equal.
  std::string first = std::string(230, 'b') + "-jan.wj2", second = std::string(230, 'b') + "-feb.wj2";
  std::string one = name_beside("dir/" + first, ".hoshizu-lock"), other = name_beside("dir/" + second, ".hoshizu-lock");
  EXPECT_NE(one, other);
  // 5 + 200 + 13 = 218 bytes: whatever tells the two names apart must fit within the 200.
  EXPECT_EQ(one.size(), std::string("dir/.").size() + 200 + std::string(".hoshizu-lock").size());
  EXPECT_EQ(one, name_beside("dir/" + first, ".hoshizu-lock"));  // the same name every time
}
