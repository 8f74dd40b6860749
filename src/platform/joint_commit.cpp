// The commit of one or more new files, all in their held directories: each
// written through, the intent record written (several files), each placed,
// the directories written through, the old files and the record removed.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/commit_intent.h"
#include "platform/console.h"
#include "platform/file_placing.h"
#include "platform/file_replacement.h"
#include "platform/interrupt_cleanup.h"

namespace {

// The steps of a commit, as a failure names them in the console's form.
const char* step_sync() { return CONSOLE_TEXT("ディスクへの書き出し"); }
const char* step_ours() { return CONSOLE_TEXT("新しいファイルの確認"); }
const char* step_intent() { return CONSOLE_TEXT("中断に備えた記録の書き出し"); }
const char* step_rename() { return CONSOLE_TEXT("名前の付け替え"); }
const char* step_directory() { return CONSOLE_TEXT("ディレクトリの書き出し"); }

}  // namespace

// The steps of commit_together, with the files' insides.
struct JointCommit {
  using Files = std::initializer_list<FileReplacement*>;
  static bool commit(Files files);
  static bool give_up(Files files);
  static bool intent_of(Files files, std::vector<IntentEntry>& entries);
  static FileReplacement* place_each(Files files, std::vector<Placed>& placed);
  static FileReplacement* first_unsynced_directory(Files files);
  static bool undo_placing(Files files, const std::vector<Placed>& placed, const std::string& intent);
  static void remove_old_files(Files files, const std::vector<Placed>& placed, std::string intent);
};

using Files = JointCommit::Files;

// The new file on the disk and still at its name.
bool FileReplacement::ready_to_commit() {
  holdsNew_ = false;
  intentRecord_.clear();
  leftovers_.clear();
  if (fd_ < 0) return fail_at(step_ours(), EBADF);
  if (!synced_ && !sync()) return fail_at(step_sync(), errno);
  if (!is_still_ours()) return fail_at(step_ours(), ENOENT);
  return true;
}

// The new file is the target's now: nothing of it is removed, and the lock goes.
void FileReplacement::finish_commit() {
  interrupt_cleanup::remove(cleanupSlot_);
  cleanupSlot_ = -1;
  replacing_ = false;
  ::close(fd_);
  fd_ = -1;
  lock_.release();
}

// A failed undo left the new file at the target: it is not removed as
// abandoned, and the old one waits at the temporary name for the next run.
void FileReplacement::forget_commit() {
  holdsNew_ = true;
  finish_commit();
}

bool JointCommit::give_up(Files files) {
  for (FileReplacement* file : files) file->abandon();
  return false;
}

// The record of files, for the next run should this one be killed. False,
// with errno, when what is at a target cannot be told.
bool JointCommit::intent_of(Files files, std::vector<IntentEntry>& entries) {
  for (FileReplacement* file : files) {
    IntentEntry entry;
    struct stat made, there;
    if (::fstat(file->fd_, &made) != 0) return false;
    entry.existed = ::fstatat(file->directory_.fd(), file->name_.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0;
    if (!entry.existed && errno != ENOENT) return false;
    entry.directoryDevice = file->directory_.info().st_dev;
    entry.directoryInode = file->directory_.info().st_ino;
    entry.made = identity_of(made);
    if (entry.existed) entry.old = identity_of(there);
    entry.target = file->name_;
    entry.temporary = file->temporaryName_;
    entries.push_back(entry);
  }
  return true;
}

// Puts each new file in its target's place, in order, noting how in placed.
// The file that could not be placed (errno tells why), or null.
FileReplacement* JointCommit::place_each(Files files, std::vector<Placed>& placed) {
  for (FileReplacement* file : files) {
    Placed how = Placed::Renamed;
    if (!place_file(file->directory_.fd(), file->temporaryName_, file->name_, how)) return file;
    placed.push_back(how);
  }
  return nullptr;
}

// The file whose directory could not be written through (errno tells why), or null.
FileReplacement* JointCommit::first_unsynced_directory(Files files) {
  for (FileReplacement* file : files)
    if (!file->directory_.sync()) return file;
  return nullptr;
}

// Takes the placed files back, the last first, and gives the commit up.
// The intent record goes only when all came back; else the next run
// settles the commit from it, and the files that kept their new file say so.
bool JointCommit::undo_placing(Files files, const std::vector<Placed>& placed, const std::string& intent) {
  FileReplacement* first = *files.begin();
  bool undone = true;
  for (size_t index = placed.size(); index-- > 0;) {
    FileReplacement* file = files.begin()[index];
    bool back = unplace_file(file->directory_.fd(), file->temporaryName_, file->name_, placed[index]);
    if (!back) file->forget_commit();
    undone = back && file->directory_.sync() && undone;
  }
  if (undone && !intent.empty()) ::unlinkat(first->directory_.fd(), intent.c_str(), 0);
  if (!undone && !intent.empty()) first->intentRecord_ = first->shownDirectory_ + intent;
  return give_up(files);
}

// All are in place: the old files go, then the record. What cannot be
// removed is a leftover of the first file's; an old file left keeps the
// record (written now for a file alone), from which the next run removes it.
void JointCommit::remove_old_files(Files files, const std::vector<Placed>& placed, std::string intent) {
  FileReplacement* first = *files.begin();
  bool oldLeft = false;
  for (size_t index = 0; index < placed.size(); ++index) {
    FileReplacement* file = files.begin()[index];
    if (placed[index] != Placed::Exchanged || ::unlinkat(file->directory_.fd(), file->temporaryName_.c_str(), 0) == 0)
      continue;
    first->leftovers_.push_back({file->temporary_, errno});
    oldLeft = true;
  }
  if (oldLeft && intent.empty()) {
    std::vector<IntentEntry> entries;
    intent = intent_name(first->name_);
    if (!intent_of({first}, entries) || !write_intent(first->directory_.fd(), intent, entries)) return;
  }
  if (intent.empty() || oldLeft) return;
  if (::unlinkat(first->directory_.fd(), intent.c_str(), 0) != 0) {
    first->leftovers_.push_back({first->shownDirectory_ + intent, errno});
    return;
  }
  static_cast<void>(first->directory_.sync());
}

bool commit_together(std::initializer_list<FileReplacement*> files) { return JointCommit::commit(files); }

bool JointCommit::commit(Files files) {
  if constexpr (FileReplacement::kInPlace) {
    for (FileReplacement* file : files) file->finish_commit();
    return true;
  }
  for (FileReplacement* file : files)
    if (!file->ready_to_commit()) return give_up(files);
  FileReplacement* first = *files.begin();
  std::string intent = files.size() > 1 ? intent_name(first->name_) : std::string();
  std::vector<IntentEntry> entries;
  if (!intent.empty() && (!intent_of(files, entries) || !write_intent(first->directory_.fd(), intent, entries))) {
    first->fail_at(step_intent(), errno);
    return give_up(files);
  }
  std::vector<Placed> placed;
  if (FileReplacement* failed = place_each(files, placed)) {
    failed->fail_at(step_rename(), errno);
    return undo_placing(files, placed, intent);
  }
  if (FileReplacement* failed = first_unsynced_directory(files)) {
    failed->fail_at(step_directory(), errno);
    return undo_placing(files, placed, intent);
  }
  remove_old_files(files, placed, intent);
  for (FileReplacement* file : files) file->finish_commit();
  return true;
}
