// The recovery of a killed pair commit obeys only a record that this user's
// run wrote: each forged field of a record beside an output is refused, and
// then no file is touched; a record cut while it was written goes; a whole
// one completes the commit it describes.
#include "platform/commit_recovery.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/commit_intent.h"
#include "support/temp_dir.h"

namespace {

using Outcome = RecoveryReport::Outcome;
using Refusal = RecoveryReport::Refusal;

// A record's name is built round its output's: a dot, out.wj2 and a suffix. The recovery is told
// out.wj2 alone, so this name has to match the one it looks for.
constexpr char kRecord[] = ".out.wj2.hoshizu-intent";
constexpr char kSheetTemporary[] = ".out.wj2.hoshizu-tmp.7.0000000000000001";
constexpr char kIgnTemporary[] = ".in.IGN.hoshizu-tmp.7.0000000000000002";

// Uses lstat, so a symbolic link is described by its own inode and not by its target's. The link
// case below depends on this when it compares the record before and after.
struct stat stat_of(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
  return info;
}

// A pair commit killed between its two exchanges: the new sheet is in
// place (the old one at its temporary name), the new .IGN not yet.
struct KilledCommit {
  // The files must exist before they are measured, since the entries hold the identities of these
  // very files. The four contents differ, so a moved or swapped file shows up in a comparison of
  // contents.
  KilledCommit() {
    dir.write("out.wj2", "new sheet");
    dir.write(kSheetTemporary, "old sheet");
    dir.write("in.IGN", "old ign");
    dir.write(kIgnTemporary, "new ign");
    struct stat directory = stat_of(dir.path());
    struct stat newSheet = stat_of(dir.file("out.wj2")), oldSheet = stat_of(dir.file(kSheetTemporary));
    struct stat newIgn = stat_of(dir.file(kIgnTemporary)), oldIgn = stat_of(dir.file("in.IGN"));
    // Both targets lie in the same directory, so the two entries share one device and inode for
    // it.
    auto entry = [&](const struct stat& made, const struct stat& old, const char* target, const char* temporary) {
      return IntentEntry{true,   directory.st_dev, directory.st_ino, identity_of(made), identity_of(old),
                         target, temporary};
    };
    // The roles of the names are reversed between the entries: the sheet is already exchanged, so
    // its made file is at the target and its old one at the temporary name, while for the .IGN the
    // made file is still at the temporary name. The order matters too: the output comes first, and
    // the forgeries below pick entries by index, 0 for the sheet and 1 for the .IGN.
    entries = {entry(newSheet, oldSheet, "out.wj2", kSheetTemporary), entry(newIgn, oldIgn, "in.IGN", kIgnTemporary)};
  }
  // The mode is set explicitly because a new file's mode depends on the umask, and a record
  // writable by group or others is refused for that alone.
  void plant(const std::string& bytes) const { chmod(dir.write(kRecord, bytes).c_str(), 0600); }
  RecoveryReport recover() const {
    // The call names out.wj2 but neither in.IGN nor the temporaries; those names stand in the
    // record's entries.
    return recover_commit(HeldDirectory::open(dir.path() + "/"), "", "out.wj2", HeldDirectory());
  }
  // Leaves the record itself out, so the same comparison serves where the record is removed and
  // where it must stay.
  std::map<std::string, std::string> files() const {
    std::map<std::string, std::string> all;
    for (const char* name : {"out.wj2", "in.IGN", kSheetTemporary, kIgnTemporary}) all[name] = dir.read(name);
    return all;
  }

  TempDir dir;
  std::vector<IntentEntry> entries;
};

uid_t nobody() {
  struct passwd* entry = getpwnam("nobody");
  // Falls back to 65534 where the password database has no such user; the test needs just a uid
  // other than root's.
  return entry ? entry->pw_uid : 65534;
}

TEST(CommitRecovery, AWholeRecordOfTheUsersRunIsCompleted) {
  KilledCommit killed;
  killed.plant(format_intent(killed.entries));
  RecoveryReport report = killed.recover();
  // Half of the commit was already done: the sheet keeps its contents, and in.IGN goes from "old
  // ign" to "new ign".
  EXPECT_EQ(report.outcome, Outcome::Completed);
  EXPECT_EQ(killed.dir.read("out.wj2"), "new sheet");
  EXPECT_EQ(killed.dir.read("in.IGN"), "new ign");
  for (const char* gone : {kSheetTemporary, kIgnTemporary, kRecord}) EXPECT_FALSE(killed.dir.exists(gone)) << gone;
}

TEST(CommitRecovery, ARecordCutWhileItWasWrittenIsRemovedAndNothingMoves) {
  KilledCommit killed;
  std::string whole = format_intent(killed.entries);
  // From an empty file to one that lacks just its last byte. One set of files serves the four
  // rounds, because a discarded record is gone and the other files are unchanged when the next is
  // planted.
  for (size_t length : {size_t{0}, size_t{5}, whole.size() / 2, whole.size() - 1}) {
    auto before = killed.files();
    killed.plant(whole.substr(0, length));
    EXPECT_EQ(killed.recover().outcome, Outcome::Discarded) << length;
    EXPECT_EQ(killed.files(), before) << length;
    EXPECT_FALSE(killed.dir.exists(kRecord)) << length;
  }
}

// Every field of a record forged, one at a time: refused, and not a file
// changed, not even the record.
TEST(CommitRecovery, AForgedRecordIsRefusedAndNothingIsTouched) {
  using Entries = std::vector<IntentEntry>;
  struct Case {
    const char* name;
    std::function<std::string(Entries)> bytes;       // the record's bytes, from the genuine entries
    std::function<void(const std::string&)> change;  // then done to the record's file
    Refusal refusal;
  };
  // Builds a forger for one entry. The entries are taken by value, so the change goes into the
  // formatted bytes while the fixture keeps its genuine ones.
  auto entry = [](size_t index, std::function<void(IntentEntry&)> forge) {
    return [=](Entries entries) {
      forge(entries[index]);
      return format_intent(entries);
    };
  };
  auto genuine = [](Entries entries) { return format_intent(entries); };
  auto appended = [](std::string tail) { return [=](Entries entries) { return format_intent(entries) + tail; }; };
  auto none = [](const std::string&) {};
  const Case cases[] = {
      {"another user's", genuine, [](const std::string& path) { chown(path.c_str(), nobody(), 0); }, Refusal::Owner},
      {"group-writable", genuine, [](const std::string& path) { chmod(path.c_str(), 0620); }, Refusal::Writable},
      {"world-writable", genuine, [](const std::string& path) { chmod(path.c_str(), 0602); }, Refusal::Writable},
      {"a link to a whole record", genuine,
       [](const std::string& path) {
         // The genuine record keeps its owner, mode and bytes under another name, so the link is
         // the one thing left to refuse. Its target is relative and resolves in the link's own
         // directory.
         rename(path.c_str(), (path + ".elsewhere").c_str());
         symlink((std::string(kRecord) + ".elsewhere").c_str(), path.c_str());
       },
       Refusal::Link},
      {"a directory", genuine,
       [](const std::string& path) {
         // The name must be free before mkdir can take it. Mode 0700 gives group and others no
         // write access, so the refusal must come from the file type.
         unlink(path.c_str());
         mkdir(path.c_str(), 0700);
       },
       Refusal::NotRegular},
      {"a FIFO, which must not block", genuine,
       [](const std::string& path) {
         // A plain blocking open of a FIFO for reading waits for a writer, and none ever comes
         // here; a recovery that opened it so would hang the test.
         unlink(path.c_str());
         mkfifo(path.c_str(), 0600);
       },
       Refusal::NotRegular},
      {"a target up the tree", entry(1, [](IntentEntry& e) { e.target = "../in.IGN"; }), none, Refusal::Forged},
      {"a target ..", entry(1, [](IntentEntry& e) { e.target = ".."; }), none, Refusal::Forged},
      {"an absolute temporary", entry(0, [](IntentEntry& e) { e.temporary = "/root/.bashrc"; }), none, Refusal::Forged},
      {"a temporary that is no new file's name", entry(1, [](IntentEntry& e) { e.temporary = "precious"; }), none,
       Refusal::Forged},
      {"a first file that is not the output", entry(0, [](IntentEntry& e) { e.target = "other.wj2"; }), none,
       Refusal::Forged},
      {"a directory this run does not hold", entry(1, [](IntentEntry& e) { e.directoryInode += 1; }), none,
       Refusal::Elsewhere},
      {"an old file at no name it names", entry(1, [](IntentEntry& e) { e.old.inode += 1000000; }), none,
       Refusal::Changed},
      {"more files than a record holds",
       [](Entries entries) {
         // Pads with copies of the second entry to one more than the limit, leaving the sheet's
         // entry first.
         entries.resize(kIntentMostFiles + 1, entries[1]);
         return format_intent(entries);
       },
       none, Refusal::Forged},
      {"bytes past its end", appended("x"), none, Refusal::Forged},
      {"oversized", appended(std::string(kIntentMostBytes, '\0')), none, Refusal::Forged},
      {"a device number that is no number", [](Entries entries) { return format_intent(entries).replace(21, 1, "+"); },
       none, Refusal::Forged},
      {"an old file of another size", entry(1, [](IntentEntry& e) { e.old.size += 1; }), none, Refusal::Changed},
      {"the earlier layout", [](Entries entries) { return format_intent(entries).replace(15, 1, "1"); }, none,
       Refusal::Earlier},
  };
  for (const Case& c : cases) {
    if (c.refusal == Refusal::Owner && geteuid() != 0) continue;  // only root gives a file away
    // A fresh set for each case, since the changes to the record's file would otherwise carry over
    // to the next.
    KilledCommit killed;
    killed.plant(c.bytes(killed.entries));
    // Must follow plant, which sets mode 0600 and would undo the chmod cases. The snapshots come
    // after it, so they hold the forged state and show only what the recovery does.
    c.change(killed.dir.file(kRecord));
    auto before = killed.files();
    struct stat recordBefore = stat_of(killed.dir.file(kRecord));
    RecoveryReport report = killed.recover();
    EXPECT_EQ(report.outcome, Outcome::Refused) << c.name;
    EXPECT_EQ(report.refusal, c.refusal) << c.name;
    EXPECT_EQ(report.record, kRecord) << c.name;
    EXPECT_EQ(killed.files(), before) << c.name;
    // The same inode means the record was neither removed nor replaced by a new file.
    EXPECT_EQ(stat_of(killed.dir.file(kRecord)).st_ino, recordBefore.st_ino) << c.name;
  }
}

// The user saved over the sheet after the kill: its new file is gone, and
// the record is no lasting block; the user's file stays.
TEST(CommitRecovery, ARecordWhoseNewFilesAreGoneIsClearedAndTheSavedFileStays) {
  KilledCommit killed;
  killed.plant(format_intent(killed.entries));
  // Unlinking first makes the save a newly created file instead of a rewrite of the recorded one.
  // The sizes differ as well, 9 bytes for "new sheet" against 17 for the saved text.
  unlink(killed.dir.file("out.wj2").c_str());
  killed.dir.write("out.wj2", "saved by the user");
  // With this the second new file is gone too, so nothing is left to put in place and in.IGN must
  // keep its old contents.
  unlink(killed.dir.file(kIgnTemporary).c_str());
  RecoveryReport report = killed.recover();
  EXPECT_EQ(report.outcome, Outcome::Cleared);
  EXPECT_EQ(killed.dir.read("out.wj2"), "saved by the user");
  EXPECT_EQ(killed.dir.read("in.IGN"), "old ign");
  EXPECT_FALSE(killed.dir.exists(kRecord));
}

}  // namespace
