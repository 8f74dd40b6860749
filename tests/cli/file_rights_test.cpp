// What a replaced output keeps and what a run may not take: the old file's
// rights (mode bits, owner, extended attributes and ACL), read-only files,
// symbolic links planted by another user, locks left by another user, and
// an existing .IGN that is never opened for writing. Run as root (the
// tests' own machine), the program also runs as the user "nobody" where a
// right of another user's is the point; elsewhere those cases are skipped.
#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/cp932.h"
#include "support/conversion_fixture.h"
#include "support/own_files.h"
#include "support/process.h"
#include "support/record_fixture.h"
#include "support/temp_dir.h"

namespace {

const std::string kRecords =
    fixture::ebcdic("R001", 4) + fixture::zoned(1, 3) + fixture::ebcdic("S002", 4) + fixture::zoned(2, 3);

std::string parameters(const std::string& keywords) {
  return fixture::parameter_file({"E   Z  ", "LINE2=0 x\"E2\"", "DIR=./", keywords});
}

// The user "nobody", when this test may become it.
struct Nobody {
  uid_t user = 0;
  gid_t group = 0;
  bool available = false;
};

// Whether user may run the program under test: a build tree inside a
// directory only its owner may enter (mktemp -d) is out of another user's reach.
bool may_run_program(uid_t user, gid_t group) {
  pid_t child = fork();
  if (child == 0) {
    if (setgid(group) != 0 || setuid(user) != 0) _exit(2);
    _exit(access(HOSHIZU_EXE, X_OK) == 0 ? 0 : 1);
  }
  int status = 0;
  return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

Nobody nobody() {
  Nobody who;
  struct passwd* entry = getpwnam("nobody");
  if (geteuid() != 0 || !entry || !may_run_program(entry->pw_uid, entry->pw_gid)) return who;
  return {entry->pw_uid, entry->pw_gid, true};
}

std::string attribute(const std::string& path, const char* name) {
  char value[256];
  ssize_t got = getxattr(path.c_str(), name, value, sizeof value);
  return got < 0 ? std::string("(none)") : std::string(value, static_cast<size_t>(got));
}

// An access ACL: owner rw, user 1 (daemon) rw, group r, mask rw, other r.
std::string acl_with_another_user() {
  auto entry = [](uint16_t tag, uint16_t perm, uint32_t id) {
    std::string bytes(8, '\0');
    std::memcpy(bytes.data(), &tag, 2);
    std::memcpy(bytes.data() + 2, &perm, 2);
    std::memcpy(bytes.data() + 4, &id, 4);
    return bytes;
  };
  uint32_t version = 2;
  std::string acl(reinterpret_cast<const char*>(&version), 4);
  const uint32_t none = 0xFFFFFFFF;
  acl += entry(0x01, 6, none) + entry(0x02, 6, 1) + entry(0x04, 4, none) + entry(0x10, 6, none) + entry(0x20, 4, none);
  return acl;
}

TEST(FileRights, AReplacedOutputKeepsOwnerModeAttributesAndAcl) {
  Nobody who = nobody();
  if (!who.available) GTEST_SKIP() << "needs root to give the old file another owner";
  ConversionRun run;
  for (const char* name : {"out.wj2", "in.IGN"}) {
    std::string path = run.dir().write(name, "last month");
    ASSERT_EQ(chown(path.c_str(), who.user, who.group), 0);
    ASSERT_EQ(chmod(path.c_str(), 02664), 0);
    ASSERT_EQ(setxattr(path.c_str(), "user.checked-by", "audit", 5, 0), 0);
    std::string acl = acl_with_another_user();
    if (setxattr(path.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0)
      GTEST_SKIP() << "no POSIX ACLs on this file system";
  }
  struct stat before;
  ASSERT_EQ(stat(run.dir().file("out.wj2").c_str(), &before), 0);
  std::string aclBefore = attribute(run.dir().file("out.wj2"), "system.posix_acl_access");
  ProcessResult result = run.convert(parameters("WRITE=O"), kRecords);
  ASSERT_EQ(result.status, 0) << cp932::to_utf8(result.output);
  for (const char* name : {"out.wj2", "in.IGN"}) {
    std::string path = run.dir().file(name);
    struct stat after;
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    EXPECT_NE(run.dir().read(name), "last month") << name;
    EXPECT_EQ(after.st_uid, who.user) << name;
    EXPECT_EQ(after.st_gid, who.group) << name;
    EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777) << name;  // setgid and the mask as they were
    EXPECT_EQ(attribute(path, "user.checked-by"), "audit") << name;
    EXPECT_EQ(attribute(path, "system.posix_acl_access"), aclBefore) << name;
  }
}

// A directory that nobody owns and may write, holding the run's files.
struct NobodysDirectory {
  explicit NobodysDirectory(const Nobody& user) : who(user) {
    chown(dir.path().c_str(), who.user, who.group);
    chmod(dir.path().c_str(), 0755);
  }
  std::string put(const std::string& name, const std::string& bytes, mode_t mode) const {
    std::string path = dir.write(name, bytes);
    chown(path.c_str(), who.user, who.group);
    chmod(path.c_str(), mode);
    return path;
  }
  ProcessResult run(const std::vector<std::string>& arguments) const {
    return run_process_as(who.user, who.group, HOSHIZU_EXE, arguments, "", dir.path());
  }
  Nobody who;
  TempDir dir;
};

// A file the user may not write is refused as an open in place would have
// refused it, though the directory would let a new file take its place.
TEST(FileRights, AReadOnlyOutputOrIgnIsRefused) {
  Nobody who = nobody();
  if (!who.available) GTEST_SKIP() << "needs root to run as another user who can reach the build";
  struct Case {
    const char* write;
    const char* readOnly;
    const char* message;
  };
  for (const Case& c : {Case{"WRITE=O", "out.wj2", "エラー：出力ファイルが作成できません [ out.wj2 ]\n"},
                        Case{"WRITE=A", "out.wj2", "エラー：出力ファイルがオープンできません [ out.wj2 ]\n"},
                        Case{"WRITE=O", "in.IGN", "未処理データファイル[ ./in.IGN ]を書き出せません\n"}}) {
    NobodysDirectory place(who);
    place.put("p.par", parameters("DIR=./"), 0644);
    place.put("in.dat", kRecords, 0644);
    ASSERT_EQ(place.run({"p.par", "in.dat", "out.wj2"}).status, 0);
    place.put("p.par", parameters(c.write), 0644);
    std::string kept = place.dir.read(c.readOnly);
    chmod(place.dir.file(c.readOnly).c_str(), 0444);
    ProcessResult result = place.run({"p.par", "in.dat", "out.wj2"});
    EXPECT_EQ(result.status, 255) << c.write << c.readOnly;
    EXPECT_NE(cp932::to_utf8(result.output).find(c.message), std::string::npos) << cp932::to_utf8(result.output);
    EXPECT_EQ(place.dir.read(c.readOnly), kept);
    EXPECT_TRUE(own_files(place.dir).empty());
  }
}

// A gaiji file the user may not read is no silent plain table.
TEST(FileRights, AGaijiFileThatCannotBeReadRefusesTheRun) {
  Nobody who = nobody();
  if (!who.available) GTEST_SKIP() << "needs root to run as another user who can reach the build";
  NobodysDirectory place(who);
  place.put("p.par", parameters("WRITE=O"), 0644);
  place.put("in.dat", kRecords, 0644);
  place.put("g.GAI", "B0A1 F040\n", 0);
  ProcessResult result = place.run({"--gaiji=g.GAI", "p.par", "in.dat", "out.wj2"});
  EXPECT_EQ(result.status, 255);
  EXPECT_NE(cp932::to_utf8(result.output).find("エラー：外字ファイル[ g.GAI ]が読めません（Permission denied）\n"),
            std::string::npos)
      << cp932::to_utf8(result.output);
  EXPECT_FALSE(place.dir.exists("out.wj2"));
}

// A lock file a killed run of root's left (mode 0600): a run of another
// user is told whose it is and that it may be removed.
TEST(FileRights, ALockOfAnotherUserIsNamedWithItsOwner) {
  Nobody who = nobody();
  if (!who.available) GTEST_SKIP() << "needs root to run as another user who can reach the build";
  NobodysDirectory place(who);
  place.put("p.par", parameters("WRITE=O"), 0644);
  place.put("in.dat", kRecords, 0644);
  std::string lock = place.dir.write(".out.wj2.hoshizu-lock", "");
  chmod(lock.c_str(), 0600);
  ProcessResult result = place.run({"p.par", "in.dat", "out.wj2"});
  EXPECT_EQ(result.status, 255);
  EXPECT_NE(cp932::to_utf8(result.output)
                .find("エラー：出力ファイル[ out.wj2 ]のロックファイル[ .out.wj2.hoshizu-lock ]はユーザー root "
                      "のものです。実行中の変換がなければ削除してかまいません\n"),
            std::string::npos)
      << cp932::to_utf8(result.output);
  EXPECT_FALSE(place.dir.exists("out.wj2"));
}

// An output link is followed only where the system's protected-symlinks
// rule would let an open follow it.
TEST(FileRights, ALinkPlantedByAnotherUserInASharedDirectoryIsNotFollowed) {
  Nobody who = nobody();
  if (!who.available) GTEST_SKIP() << "needs root to give a link another owner";
  struct Case {
    mode_t directoryMode;
    bool linkOfNobody;
    bool directoryOfNobody;
    bool followed;
  };
  for (const Case& c : {Case{01777, true, false, false}, Case{01777, false, false, true}, Case{01777, true, true, true},
                        Case{0777, true, false, true}}) {
    TempDir safe;
    std::string precious = safe.write("precious.wj2", "precious");
    ConversionRun run;
    run.dir().write("p.par", parameters("WRITE=O"));
    run.dir().write("in.dat", kRecords);
    std::string shared = run.dir().file("shared");
    ASSERT_EQ(mkdir(shared.c_str(), 0700), 0);
    chmod(shared.c_str(), c.directoryMode);
    if (c.directoryOfNobody) chown(shared.c_str(), who.user, who.group);
    std::string link = shared + "/out.wj2";
    ASSERT_EQ(symlink(precious.c_str(), link.c_str()), 0);
    if (c.linkOfNobody) {
      ASSERT_EQ(lchown(link.c_str(), who.user, who.group), 0);
    }
    ProcessResult result = run.run({"p.par", "in.dat", "shared/out.wj2"});
    std::string console = cp932::to_utf8(result.output);
    if (c.followed) {
      EXPECT_EQ(result.status, 0) << console;
      EXPECT_NE(safe.read("precious.wj2"), "precious");
    } else {
      EXPECT_EQ(result.status, 255);
      EXPECT_NE(console.find("エラー：出力ファイルが作成できません [ shared/out.wj2 ]\n"), std::string::npos)
          << console;
      EXPECT_EQ(safe.read("precious.wj2"), "precious");
    }
  }
}

// The check of an existing .IGN asks the system and opens nothing for
// writing: a watcher of the old file sees no write.
TEST(FileRights, AnExistingIgnIsNotOpenedForWriting) {
  ConversionRun run;
  run.dir().write("in.IGN", "old records");
  int watcher = inotify_init1(IN_NONBLOCK);
  ASSERT_GE(watcher, 0);
  ASSERT_GE(inotify_add_watch(watcher, run.dir().file("in.IGN").c_str(), IN_CLOSE_WRITE | IN_MODIFY), 0);
  ProcessResult result = run.convert(parameters("WRITE=O"), kRecords);
  ASSERT_EQ(result.status, 0) << cp932::to_utf8(result.output);
  // The old file is removed once replaced, which ends the watch (IN_IGNORED).
  alignas(struct inotify_event) char events[4096];
  ssize_t got = read(watcher, events, sizeof events);
  for (ssize_t at = 0; at < got;) {
    const auto* event = reinterpret_cast<const struct inotify_event*>(events + at);
    EXPECT_EQ(event->mask & (IN_CLOSE_WRITE | IN_MODIFY), 0u) << "the old .IGN was opened for writing";
    at += static_cast<ssize_t>(sizeof(struct inotify_event) + event->len);
  }
  close(watcher);
}

}  // namespace

namespace {

// An intent record planted by another user in a shared directory, naming a
// file of the victim's: of the layout an earlier version obeyed (absolute
// paths: it exchanged her file with the victim's and removed his bytes) and
// of today's. The run refuses it by name, ends with 255, and touches
// nothing: the victim's file, the output, her file and the record stay.
TEST(FileRights, AnIntentRecordPlantedByAnotherUserIsNotObeyed) {
  Nobody who = nobody();
  if (!who.available) GTEST_SKIP() << "needs root to give the record another owner";
  for (int layout : {1, 2}) {
    TempDir safe;
    std::string precious = safe.write("precious", "the victim's own");
    chmod(precious.c_str(), 0600);
    ConversionRun run;
    run.dir().write("p.par", parameters("WRITE=O"));
    run.dir().write("in.dat", kRecords);
    std::string shared = run.dir().file("shared");
    ASSERT_EQ(mkdir(shared.c_str(), 0700), 0);
    chmod(shared.c_str(), 01777);
    run.dir().write("shared/out.wj2", "last month");
    std::string herFile = run.dir().write("shared/.out.wj2.hoshizu-tmp.1.1", "hers");
    ASSERT_EQ(chown(herFile.c_str(), who.user, who.group), 0);
    struct stat hers;
    ASSERT_EQ(stat(herFile.c_str(), &hers), 0);
    auto fields = [](const std::vector<std::string>& all) {
      std::string bytes;
      for (const std::string& field : all) bytes += field + '\0';
      return bytes;
    };
    const std::string device = std::to_string(hers.st_dev), inode = std::to_string(hers.st_ino);
    const std::string record = layout == 1
                                   ? fields({"hoshizu-intent 1", "1", "1", device, inode, precious, herFile, "end"})
                                   : fields({"hoshizu-intent 2", "1", "1", "1", "1", device, inode, "4", "1", "0", "0",
                                             "0", "0", "out.wj2", ".out.wj2.hoshizu-tmp.1.1", "end"});
    std::string planted = run.dir().write("shared/.out.wj2.hoshizu-intent", record);
    ASSERT_EQ(chown(planted.c_str(), who.user, who.group), 0);
    ProcessResult result = run.run({"p.par", "in.dat", "shared/out.wj2"});
    std::string console = cp932::to_utf8(result.output);
    EXPECT_EQ(result.status, 255) << console;
    EXPECT_NE(
        console.find("エラー：[ shared/.out.wj2.hoshizu-intent ]はこのユーザーの実行が書いた中断の記録ではありません"
                     "（ほかのユーザーのファイルです）。従わずに終了します\nどのファイルも変更していません\n"),
        std::string::npos)
        << console;
    EXPECT_EQ(safe.read("precious"), "the victim's own") << layout;
    EXPECT_EQ(run.dir().read("shared/out.wj2"), "last month") << layout;
    EXPECT_EQ(run.dir().read("shared/.out.wj2.hoshizu-intent"), record) << layout;
    EXPECT_EQ(run.dir().read("shared/.out.wj2.hoshizu-tmp.1.1"), "hers") << layout;
  }
}

}  // namespace
