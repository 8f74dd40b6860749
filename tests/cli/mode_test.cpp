/*
 * Pins down how choose_mode picks a mode from the number of arguments and from the length and
 * second character of the first one. A two-character first argument ending in p or d, in either
 * case, can select the template or the record dump. Failing that, three arguments mean a
 * conversion, and the other counts in the table give usage.
 */
#include "cli/mode.h"

#include <gtest/gtest.h>

#include <vector>

TEST(Mode, FollowsTheCommandLineTable) {
  struct Case {
    std::vector<const char*> arguments;
    Mode mode;
  } cases[] = {
      {{}, Mode::Usage},
      {{"/P"}, Mode::Template},
      {{"/p"}, Mode::Template},
      {{"-P"}, Mode::Template},
      {{"xP"}, Mode::Template},
      {{"/P", "file"}, Mode::Usage},
      {{"/P", "a", "b"}, Mode::Conversion},
      {{"/d"}, Mode::RecordDump},
      {{"/D", "a", "b", "c", "d", "e"}, Mode::RecordDump},
      {{"-D", "in"}, Mode::RecordDump},
      {{"xd", "in", "55"}, Mode::RecordDump},
      // A longer first argument is a file name, whatever its second character.
      {{"ADDR.PAR", "in", "out"}, Mode::Conversion},
      {{"./d.par", "in", "out"}, Mode::Conversion},
      {{"/data/x.par", "in", "out"}, Mode::Conversion},
      {{"/dev/fd/63", "in", "out"}, Mode::Conversion},
      {{"/DD", "in", "out"}, Mode::Conversion},
      {{"/D/", "in"}, Mode::Usage},
      {{"/Px"}, Mode::Usage},
      {{"-pp"}, Mode::Usage},
      {{"d"}, Mode::Usage},
      {{"x.par", "in", "out"}, Mode::Conversion},
      {{"x.par", "in", "out", "more"}, Mode::Usage},
      {{"x.par", "in"}, Mode::Usage},
      {{"P"}, Mode::Usage},
      {{""}, Mode::Usage},
  };
  for (const Case& c : cases) {
    std::vector<const char*> argv{"hoshizu"};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    argv.push_back(nullptr);
    // The count leaves out the closing null, as main's argc does: {"/P"} becomes hoshizu, /P and
    // null, so a size of 3 is passed as 2.
    EXPECT_EQ(choose_mode(static_cast<int>(argv.size() - 1), argv.data()), c.mode)
        << (c.arguments.empty() ? "(none)" : c.arguments[0]) << " with " << c.arguments.size() << " arguments";
  }
}
