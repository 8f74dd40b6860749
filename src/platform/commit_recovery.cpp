#include "platform/commit_recovery.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <vector>

#include "platform/binary_file.h"
#include "platform/commit_intent.h"
#include "platform/file_lock.h"
#include "platform/file_placing.h"
#include "platform/interrupt_cleanup.h"

namespace {

using Outcome = RecoveryReport::Outcome;
using Refusal = RecoveryReport::Refusal;

// What is at one of a record's names.
enum class Holds { Nothing, New, Old, Other };

// One file of the record with the directory it lies in and what its two
// names hold now.
struct EntryState {
  const IntentEntry* entry = nullptr;
  const HeldDirectory* directory = nullptr;
  Holds atTarget = Holds::Nothing;
  Holds atTemporary = Holds::Nothing;
};

bool refuse(RecoveryReport& report, Refusal why) {
  report.outcome = Outcome::Refused;
  report.refusal = why;
  return false;
}

bool fail(RecoveryReport& report, int error) {
  report.outcome = Outcome::Failed;
  report.error = error;
  return false;
}

// A file of the user's own: the run's user, or, for root, whoever owned
// the file it replaces (a new file takes over the old one's owner).
bool is_users(const struct stat& info) { return info.st_uid == ::geteuid() || ::geteuid() == 0; }

// The record file at name, checked to be this user's own before a byte of
// it is believed. False after setting report.
bool read_record(int directory, const std::string& name, std::string& bytes, RecoveryReport& report) {
  BinaryFile file =
      BinaryFile::adopt(::openat(directory, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!file.is_open()) return errno == ELOOP ? refuse(report, Refusal::Link) : fail(report, errno);
  struct stat info;
  if (::fstat(file.descriptor(), &info) != 0) return fail(report, errno);
  if (!S_ISREG(info.st_mode)) return refuse(report, Refusal::NotRegular);
  if (info.st_uid != ::geteuid()) return refuse(report, Refusal::Owner);
  if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) return refuse(report, Refusal::Writable);
  if (info.st_size > static_cast<off_t>(kIntentMostBytes)) return refuse(report, Refusal::Forged);
  bytes.assign(static_cast<size_t>(info.st_size), '\0');
  long got = file.read(bytes.data(), bytes.size());
  if (got < 0) return fail(report, errno);
  bytes.resize(static_cast<size_t>(got));
  return true;
}

Holds holds(const HeldDirectory& directory, const std::string& name, const IntentEntry& entry, int& error) {
  struct stat info;
  if (::fstatat(directory.fd(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
    error = errno == ENOENT ? 0 : errno;
    return Holds::Nothing;
  }
  if (!S_ISREG(info.st_mode) || !is_users(info)) return Holds::Other;
  const FileIdentity found = identity_of(info);
  if (found == entry.made) return Holds::New;
  if (entry.existed && found == entry.old) return Holds::Old;
  return Holds::Other;
}

// The directory an entry's names are in: the output's, or the other one
// the run holds; null when neither.
const HeldDirectory* directory_of(const IntentEntry& entry, const HeldDirectory& own, const HeldDirectory& partner) {
  auto is = [&](const HeldDirectory& directory) {
    return directory.is_open() && static_cast<uint64_t>(directory.info().st_dev) == entry.directoryDevice &&
           static_cast<uint64_t>(directory.info().st_ino) == entry.directoryInode;
  };
  return is(own) ? &own : is(partner) ? &partner : nullptr;
}

// Where each file of the record is. The first file must be the output
// whose name the record is found by.
bool look_at_files(const std::vector<IntentEntry>& entries, const HeldDirectory& own, const std::string& name,
                   const HeldDirectory& partner, std::vector<EntryState>& states, RecoveryReport& report) {
  if (entries.front().target != name) return refuse(report, Refusal::Forged);
  for (const IntentEntry& entry : entries) {
    EntryState state{&entry, directory_of(entry, own, partner)};
    if (!state.directory) return refuse(report, Refusal::Elsewhere);
    if (&entry == &entries.front() && state.directory != &own) return refuse(report, Refusal::Forged);
    int error = 0;
    state.atTarget = holds(*state.directory, entry.target, entry, error);
    state.atTemporary = error == 0 ? holds(*state.directory, entry.temporary, entry, error) : Holds::Nothing;
    if (error != 0) return fail(report, error);
    states.push_back(state);
  }
  return true;
}

// Each file can go the way the recovery takes it: what is at the name it
// goes to is what the commit left there, never a file of someone else's.
bool may_move(const std::vector<EntryState>& states, bool complete) {
  for (const EntryState& state : states) {
    const Holds expected = state.entry->existed ? Holds::Old : Holds::Nothing;
    if (complete && state.atTemporary == Holds::New && state.atTarget != expected) return false;
    if (!complete && state.atTarget == Holds::New && state.atTemporary != expected) return false;
  }
  return true;
}

// Completes the commit (each new file still at its temporary name goes to
// its target) or undoes it (each placed one comes back); then the names
// left holding what the commit gave up, an old file or a new one undone,
// are removed. True when anything moved or went.
bool settle(std::vector<EntryState>& states, bool complete, RecoveryReport& report) {
  bool changed = false;
  for (EntryState& state : states) {
    const IntentEntry& entry = *state.entry;
    const int at = state.directory->fd();
    Placed how = entry.existed ? Placed::Exchanged : Placed::Renamed;
    bool moves = complete ? state.atTemporary == Holds::New : state.atTarget == Holds::New;
    if (moves) {
      bool moved = complete ? place_file(at, entry.temporary, entry.target, how)
                            : unplace_file(at, entry.temporary, entry.target, how);
      if (!moved) return fail(report, errno);
      std::swap(state.atTarget, state.atTemporary);
      changed = true;
    }
    const Holds givenUp = complete ? Holds::Old : Holds::New;
    if (state.atTemporary == givenUp) {
      if (!state.directory->sync()) return fail(report, errno);
      if (::unlinkat(at, entry.temporary.c_str(), 0) != 0) return fail(report, errno);
      changed = true;
    }
    if (!state.directory->sync()) return fail(report, errno);
  }
  return changed;
}

// The locks of the record's files beyond the first, whose lock the caller holds.
bool lock_others(const std::vector<EntryState>& states, std::vector<std::unique_ptr<FileLock>>& locks,
                 RecoveryReport& report) {
  for (size_t index = 1; index < states.size(); ++index) {
    locks.push_back(std::make_unique<FileLock>());
    FileLock::Outcome taken = locks.back()->take(*states[index].directory, "", states[index].entry->target);
    if (taken == FileLock::Outcome::Busy) return report.outcome = Outcome::Busy, false;
    if (taken != FileLock::Outcome::Taken) return fail(report, errno);
  }
  return true;
}

bool remove_record(const HeldDirectory& directory, const std::string& record, RecoveryReport& report) {
  if (::unlinkat(directory.fd(), record.c_str(), 0) != 0) return fail(report, errno);
  if (!directory.sync()) return fail(report, errno);
  return true;
}

void settle_record(const std::vector<IntentEntry>& entries, const HeldDirectory& directory, const std::string& name,
                   const HeldDirectory& partner, const std::string& record, RecoveryReport& report) {
  std::vector<EntryState> states;
  std::vector<std::unique_ptr<FileLock>> locks;
  if (!look_at_files(entries, directory, name, partner, states, report) || !lock_others(states, locks, report)) return;
  bool whole = true;
  for (const EntryState& state : states)
    whole = whole && (state.atTarget == Holds::New || state.atTemporary == Holds::New);
  if (!may_move(states, whole)) {
    refuse(report, Refusal::Changed);
    return;
  }
  interrupt_cleanup::Hold hold;
  bool changed = settle(states, whole, report);
  if (report.outcome == Outcome::Failed || !remove_record(directory, record, report)) return;
  report.outcome = !changed ? Outcome::Cleared : whole ? Outcome::Completed : Outcome::Undone;
}

}  // namespace

RecoveryReport recover_commit(const HeldDirectory& directory, const std::string& shown, const std::string& name,
                              const HeldDirectory& partner) {
  RecoveryReport report;
  const std::string record = intent_name(name);
  report.record = shown + record;
  struct stat info;
  if (::fstatat(directory.fd(), record.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno != ENOENT) fail(report, errno);
    return report;
  }
  std::string bytes;
  if (!read_record(directory.fd(), record, bytes, report)) return report;
  std::vector<IntentEntry> entries;
  switch (parse_intent(bytes, entries)) {
    case IntentLayout::Whole: break;
    case IntentLayout::Cut:  // cut while it was written: nothing had moved
      if (remove_record(directory, record, report)) report.outcome = Outcome::Discarded;
      return report;
    case IntentLayout::Earlier: refuse(report, Refusal::Earlier); return report;
    case IntentLayout::Malformed: refuse(report, Refusal::Forged); return report;
  }
  settle_record(entries, directory, name, partner, record, report);
  return report;
}
