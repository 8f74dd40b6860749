/*
 * The tests drive UnprocessedFile on real files in a temporary directory. Records are queued as
 * pointers into the caller's memory, reach the disk through write_queued or close, and take the
 * target name at commit. Until then the target keeps its old content or stays absent, and abandon
 * gives up the hold so that another object can open the name. Each step returns a bool, which the
 * tests check in that order.
 */
#include "run/unprocessed_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "support/device_node.h"
#include "support/file_size_limit.h"
#include "support/temp_dir.h"

// DIR is a plain prefix with no separator added: "out-" and "in.bin" give "out-in.IGN". The
// input's own directory and extension are dropped.
TEST(UnprocessedFile, NameJoinsDirBaseNameAndIgn) {
  EXPECT_EQ(unprocessed_file_name("/work/", "/data/SALES.DAT"), "/work/SALES.IGN");
  EXPECT_EQ(unprocessed_file_name("out-", "in.bin"), "out-in.IGN");
  EXPECT_EQ(unprocessed_file_name("./", "data/sales"), "./sales.IGN");
  // A long DIR makes a long name; nothing is cut and nothing overruns.
  std::string longDir(300, 'd');
  EXPECT_EQ(unprocessed_file_name(longDir + "/", "x.dat"), longDir + "/x.IGN");
}

// Records queued where they lie: neighbours join one run, a record left
// out starts a new one, and each write takes what was queued since the last.
TEST(UnprocessedFile, QueuedRecordsArriveRawAndInOrderAcrossWrites) {
  TempDir dir;
  UnprocessedFile file;
  ASSERT_TRUE(file.open(dir.file("a.IGN"), false));
  std::string block;
  // Neighbouring records differ in their fill byte, so two of them swapped show up in the
  // comparison.
  for (int i = 0; i < 2000; ++i) {
    std::string record(80, static_cast<char>(i % 251));
    record[0] = static_cast<char>(i >> 8);
    block += record;
  }
  // The pointer is taken once block is complete, since a later append could move its bytes away
  // from under the queued records.
  const auto* bytes = reinterpret_cast<const unsigned char*>(block.data());
  std::string expected;
  for (int i = 0; i < 2000; ++i) {
    // Records 3, 10, 17 and so on are left out, which makes runs of six records, 480 bytes, after
    // a first run of three.
    if (i % 7 == 3) continue;  // a record converted, not kept
    auto at = static_cast<size_t>(i) * 80;
    file.queue(bytes + at, 80);
    expected += block.substr(at, 80);
    // The writes fall after records 499, 999, 1499 and 1999, none of which is a skipped one.
    if (i % 500 == 499) {
      ASSERT_TRUE(file.write_queued());
    }
  }
  ASSERT_TRUE(file.close());
  EXPECT_FALSE(dir.exists("a.IGN"));  // until the commit
  ASSERT_TRUE(file.commit());
  EXPECT_EQ(dir.read("a.IGN"), expected);
}

TEST(UnprocessedFile, CreateEmptiesAndAppendAddsToAnExistingFileOrStartsOne) {
  TempDir dir;
  dir.write("a.IGN", "old");
  UnprocessedFile file;
  ASSERT_TRUE(file.open(dir.file("a.IGN"), true));
  file.queue(reinterpret_cast<const unsigned char*>("new"), 3);
  // There is no write_queued here, so close has to bring out the three queued bytes itself.
  ASSERT_TRUE(file.close());
  EXPECT_EQ(dir.read("a.IGN"), "old");
  ASSERT_TRUE(file.commit());
  EXPECT_EQ(dir.read("a.IGN"), "oldnew");
  ASSERT_TRUE(file.open(dir.file("a.IGN"), false));
  ASSERT_TRUE(file.close());
  ASSERT_TRUE(file.commit());
  EXPECT_EQ(dir.read("a.IGN"), "");
  ASSERT_TRUE(file.open(dir.file("missing.IGN"), true));
  file.queue(reinterpret_cast<const unsigned char*>("new"), 3);
  ASSERT_TRUE(file.close());
  EXPECT_FALSE(dir.exists("missing.IGN"));
  ASSERT_TRUE(file.commit());
  EXPECT_EQ(dir.read("missing.IGN"), "new");
}

// Never written through a link, into a device, or beside another run.
TEST(UnprocessedFile, LinksDevicesAndHeldFilesAreRefused) {
  TempDir dir;
  dir.write("precious.txt", "precious");
  ASSERT_EQ(symlink("precious.txt", dir.file("in.IGN").c_str()), 0);
  UnprocessedFile file;
  EXPECT_FALSE(file.open(dir.file("in.IGN"), false));
  EXPECT_FALSE(file.open(dir.file("in.IGN"), true));
  EXPECT_FALSE(file.open(device_in(dir, "full.IGN", "/dev/full"), false));
  ASSERT_TRUE(file.open(dir.file("held.IGN"), false));
  UnprocessedFile second;
  EXPECT_FALSE(second.open(dir.file("held.IGN"), false));
  file.abandon();
  EXPECT_TRUE(second.open(dir.file("held.IGN"), false));
  EXPECT_EQ(dir.read("precious.txt"), "precious");
}

TEST(UnprocessedFile, AWriteThatFailsIsReported) {
  TempDir dir;
  FileSizeLimit limit(4096);
  UnprocessedFile file;
  ASSERT_TRUE(file.open(dir.file("a.IGN"), false));
  std::string record(1000, 'r');
  bool allWritten = true;
  for (int i = 0; i < 100 && allWritten; ++i) {
    file.queue(reinterpret_cast<const unsigned char*>(record.data()), record.size());
    allWritten = file.write_queued();
  }
  // The failure may come from a write or from the close, and either is accepted. After a failed
  // write close is not called.
  EXPECT_FALSE(allWritten && file.close());
}
