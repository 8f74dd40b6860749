// The sheet and its .IGN change together or not at all: the real executable,
// killed (or failed) at every step that changes the file system, one run for
// each step, then a later run into the same output, which completes or
// undoes what the killed run left, and is itself killed at each of its
// steps. Between them only the old pair or the new pair may ever be seen,
// for a WJ2 sheet, a workbook and a CSV file alike.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/cp932.h"
#include "support/conversion_fixture.h"
#include "support/injected_faults.h"
#include "support/own_files.h"
#include "support/record_fixture.h"

namespace {

using fixture::ebcdic;
using fixture::zoned;

// Records of "E   Z  "; the S... ones (every third) go to the .IGN.
std::string records(int count) {
  std::string all;
  for (int i = 1; i <= count; ++i) {
    char name[16];  // room for any int, though the field keeps four bytes
    std::snprintf(name, sizeof name, "%c%03d", i % 3 == 0 ? 'S' : 'R', i);
    all += ebcdic(name, 4) + zoned(i, 3);
  }
  return all;
}

struct Pair {
  std::string sheet;
  std::string ign;
  bool operator==(const Pair&) const = default;
};

// Where the .IGN goes and which output the run writes.
struct Place {
  const char* ignDirectory;
  const char* output;
};

// A directory with last month's sheet and .IGN, and this month's input.
struct Month {
  explicit Month(const Place& place) : ignName(std::string(place.ignDirectory) + "in.IGN"), output(place.output) {
    const std::string ignDirectory = place.ignDirectory;
    if (!ignDirectory.empty()) std::filesystem::create_directory(run.dir().file(ignDirectory));
    std::string dir = ignDirectory.empty() ? "./" : ignDirectory;
    run.dir().write("p.par", fixture::parameter_file({"E   Z  ", "LINE2=0 x\"E2\"", "DIR=" + dir}));
    run.dir().write("in.dat", records(9));
    ProcessResult earlier = run.run({"p.par", "in.dat", output});
    EXPECT_EQ(earlier.status, 0) << cp932::to_utf8(earlier.output);
    old = current();
    run.dir().write("p.par", fixture::parameter_file({"E   Z  ", "LINE2=0 x\"E2\"", "DIR=" + dir, "WRITE=O"}));
    run.dir().write("ask.par", fixture::parameter_file({"E   Z  ", "LINE2=0 x\"E2\"", "DIR=" + dir}));
    run.dir().write("in.dat", records(30));
  }
  Pair current() const { return {run.dir().read(output), run.dir().read(ignName)}; }
  void restore() const {
    run.dir().write(output, old.sheet);
    run.dir().write(ignName, old.ign);
  }
  ProcessResult convert() { return run.run({"p.par", "in.dat", output}); }
  // A run into the same output that cancels at the question: what it finds
  // of an interrupted commit is settled first.
  ProcessResult look() { return run.run({"ask.par", "in.dat", output}); }
  // The old pair, or the new one: a workbook's bytes differ from run to run
  // (it records when it was made), so a new workbook is one that is not the
  // old one and is whole (its zip directory's end is in place).
  bool is_old(const Pair& now) const { return now == old; }
  bool is_new(const Pair& now, const Pair& fresh) const {
    if (std::string(output) != "out.xlsx") return now == fresh;
    bool whole = now.sheet.size() > 22 && now.sheet.rfind("PK\x05\x06") == now.sheet.size() - 22;
    return now.ign == fresh.ign && now.sheet != old.sheet && whole;
  }
  long long steps_counted() const {
    std::ifstream count(run.dir().file("count"));
    long long steps = -1;
    count >> steps;
    return steps;
  }
  // The hidden files of the runs (a killed run may leave its new files,
  // which no run reads), removed; false when an intent record was among them.
  bool clear_own_files(const std::string& directory) const {
    bool intent = false;
    for (const auto& entry : std::filesystem::directory_iterator(run.dir().file(directory))) {
      std::string name = entry.path().filename();
      if (name.find(".hoshizu-") == std::string::npos) continue;
      intent = intent || name.find(".hoshizu-intent") != std::string::npos;
      std::filesystem::remove_all(entry.path());  // a killed workbook's scratch directory too
    }
    return !intent;
  }

  ConversionRun run;
  std::string ignName;
  const char* output;
  Pair old;
};

class JointCommit : public testing::TestWithParam<Place> {};

TEST_P(JointCommit, AKillAtAnyStepLeavesTheOldPairOrTheNewPair) {
  const Place place = GetParam();
  Month month(place);
  ASSERT_EQ(month.convert().status, 0);
  const Pair fresh = month.current();
  ASSERT_NE(fresh.sheet, month.old.sheet);
  ASSERT_NE(fresh.ign, month.old.ign);
  int oldPairs = 0, newPairs = 0, settled = 0;
  const std::string settledText = std::string("前回中断された出力ファイル[ ") + place.output + " ]の置き換えを";
  for (long long step = 1;; ++step) {
    month.restore();
    int status;
    {
      InjectedFaults faults(InjectedFaults::failing_step(step, "kill", "", month.run.dir().file("count")));
      status = month.convert().status;
    }
    if (status == 0) {
      EXPECT_TRUE(month.is_new(month.current(), fresh)) << step;
      EXPECT_LT(month.steps_counted(), step);
      break;
    }
    ASSERT_EQ(status, 128 + SIGKILL) << step;
    ProcessResult look = month.look();
    EXPECT_EQ(look.status, 255) << step;
    if (cp932::to_utf8(look.output).find(settledText) != std::string::npos) ++settled;
    Pair now = month.current();
    EXPECT_TRUE(month.is_old(now) || month.is_new(now, fresh)) << "step " << step;
    oldPairs += month.is_old(now);
    newPairs += month.is_new(now, fresh);
    EXPECT_TRUE(month.clear_own_files("")) << "an intent record left after the next run, step " << step;
    if (*place.ignDirectory) {
      EXPECT_TRUE(month.clear_own_files(place.ignDirectory)) << step;
    }
    ASSERT_LT(step, 200);
  }
  // Kills before, inside and after the pair of exchanges were all met.
  EXPECT_GT(oldPairs, 0);
  EXPECT_GT(newPairs, 0);
  EXPECT_GT(settled, 0);
}

// A step that fails instead (an I/O error, a full disk): the run ends with
// 0 and the new pair, or with 255 and the old pair, never with one of each.
TEST_P(JointCommit, AFailedStepLeavesTheOldPairOrTheNewPair) {
  const Place place = GetParam();
  Month month(place);
  ASSERT_EQ(month.convert().status, 0);
  const Pair fresh = month.current();
  for (long long step = 1; step < 200; ++step) {
    month.restore();
    ProcessResult result;
    {
      InjectedFaults faults(InjectedFaults::failing_step(step, "5", "", month.run.dir().file("count")));
      result = month.convert();
    }
    Pair now = month.current();
    if (result.status == 0) {
      EXPECT_TRUE(month.is_new(now, fresh)) << step;
      if (month.steps_counted() < step) break;
    } else {
      EXPECT_EQ(now, month.old) << "step " << step << cp932::to_utf8(result.output);
    }
    month.clear_own_files("");
    if (*place.ignDirectory) month.clear_own_files(place.ignDirectory);
  }
}

// A kill of the run that settles a killed commit, at each of its steps: the
// run after it finds the record still there and settles the pair. Each
// kill of the recovery starts from the state the first kill left, made
// anew by the same kill (files are told by their identities, which a copy
// of their bytes would not keep).
TEST_P(JointCommit, AKillDuringTheRecoveryIsSettledByTheNextRun) {
  const Place place = GetParam();
  Month month(place);
  ASSERT_EQ(month.convert().status, 0);
  const Pair fresh = month.current();
  const std::string intent = std::string(".") + place.output + ".hoshizu-intent";
  auto kill_at = [&](long long step, bool recovery) {
    InjectedFaults faults(InjectedFaults::failing_step(step, "kill", "", month.run.dir().file("count")));
    return (recovery ? month.look() : month.convert()).status;
  };
  auto start_over = [&] {
    month.clear_own_files("");
    if (*place.ignDirectory) month.clear_own_files(place.ignDirectory);
    month.restore();
  };
  int recoveriesKilled = 0;
  for (long long step = 1; step < 200; ++step) {
    start_over();
    if (kill_at(step, false) == 0) break;
    if (!month.run.dir().exists(intent)) continue;
    for (long long recoveryStep = 1; recoveryStep < 50; ++recoveryStep) {
      if (recoveryStep > 1) {
        start_over();
        ASSERT_EQ(kill_at(step, false), 128 + SIGKILL) << step;
      }
      if (kill_at(recoveryStep, true) != 128 + SIGKILL) break;
      ++recoveriesKilled;
      ProcessResult next = month.look();
      EXPECT_EQ(next.status, 255) << step << "/" << recoveryStep << cp932::to_utf8(next.output);
      Pair now = month.current();
      EXPECT_TRUE(month.is_old(now) || month.is_new(now, fresh))
          << "kill " << step << ", recovery step " << recoveryStep;
      EXPECT_FALSE(month.run.dir().exists(intent)) << step << "/" << recoveryStep << cp932::to_utf8(next.output);
    }
  }
  EXPECT_GT(recoveriesKilled, 0);
}

INSTANTIATE_TEST_SUITE_P(Outputs, JointCommit,
                         testing::Values(Place{"", "out.wj2"}, Place{"ign/", "out.wj2"}, Place{"", "out.xlsx"},
                                         Place{"ign/", "out.csv"}),
                         [](const auto& testInfo) {
                           std::string name = testInfo.param.output;
                           name = name.substr(name.find('.') + 1);
                           return name + (*testInfo.param.ignDirectory ? "IgnElsewhere" : "IgnBeside");
                         });

// A .IGN that cannot take its place (a directory planted at its name while
// the run went on): the sheet that was already exchanged goes back, 255, and
// the message names the file, the step and the system's reason.
TEST(JointCommit, AnIgnThatCannotBePutInPlaceTakesTheSheetBack) {
  Month month(Place{"", "out.wj2"});
  ProcessResult result;
  {
    InjectedFaults faults(InjectedFaults::failing_step(2, "21", "renameat2", month.run.dir().file("count")));
    result = month.convert();
  }
  EXPECT_EQ(result.status, 255);
  EXPECT_NE(cp932::to_utf8(result.output)
                .find("エラー：未処理データファイル[ ./in.IGN ]の名前の付け替えに失敗しました（Is a directory）\n"
                      "出力ファイル[ out.wj2 ]と未処理データファイル[ ./in.IGN ]は元のままです\n"),
            std::string::npos)
      << cp932::to_utf8(result.output);
  EXPECT_EQ(month.current(), month.old);
  EXPECT_TRUE(own_files(month.run.dir()).empty());
}

// A failed step of the output's own commit is named as it is, with the
// system's reason (it was once reported as a failed RANGE rewrite).
TEST(JointCommit, AFailedRenameOrSyncIsNamedAsItIs) {
  struct Case {
    const char* calls;
    const char* step;
  };
  for (const Case& c : {Case{"renameat2", "名前の付け替え"}, Case{"fsync-file", "ディスクへの書き出し"},
                        Case{"fsync-dir", "ディレクトリの書き出し"}}) {
    ConversionRun run;
    run.dir().write("out.wj2", "old sheet");
    ProcessResult result;
    {
      InjectedFaults faults(InjectedFaults::failing_step(1, "5", c.calls, run.dir().file("count")));
      result = run.convert(fixture::parameter_file({"E   Z  ", "WRITE=O"}), records(3));
    }
    EXPECT_EQ(result.status, 255) << c.calls;
    EXPECT_NE(cp932::to_utf8(result.output)
                  .find(std::string("エラー：出力ファイル[ out.wj2 ]の") + c.step +
                        "に失敗しました（Input/output error）\n出力ファイル[ out.wj2 ]は元のままです\n"),
              std::string::npos)
        << cp932::to_utf8(result.output);
    EXPECT_EQ(run.sheet(), "old sheet") << c.calls;
  }
}

}  // namespace
