/*
 * Turns a list of file moves into one flat record of NUL-ended text fields and back. write_intent
 * builds the whole record in memory and then puts it on the disk in a fixed order; read_intent
 * walks the same fields in the same sequence with one shared offset, so a change to either needs
 * its match in the other.
 */
#include "platform/commit_intent.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/binary_file.h"
#include "platform/path.h"

namespace {

constexpr char kMagic[] = "hoshizu-intent 1";
constexpr char kEnd[] = "end";
constexpr size_t kMostFiles = 16;
constexpr size_t kMostBytes = 64 * 1024;

void put_field(std::string& record, const std::string& field) {
  record += field;
  record += '\0';
}

// The next NUL-ended field from at on; false when the record ends first.
bool take_field(const std::string& record, size_t& at, std::string& field) {
  size_t end = record.find('\0', at);
  if (end == std::string::npos) return false;
  field = record.substr(at, end - at);
  at = end + 1;
  return true;
}

bool take_number(const std::string& record, size_t& at, uint64_t& number) {
  std::string field;
  // An empty field is refused here, since strtoull would turn it into 0 without an error.
  if (!take_field(record, at, field) || field.empty()) return false;
  char* end = nullptr;
  // strtoull sets errno on overflow but does not clear it on success, so an old value must go
  // first.
  errno = 0;
  number = std::strtoull(field.c_str(), &end, 10);
  return errno == 0 && *end == '\0';
}

}  // namespace

std::string intent_name(const std::string& target) { return name_beside(target, ".hoshizu-intent"); }

bool write_intent(const std::string& name, const std::vector<IntentEntry>& entries) {
  std::string record;
  put_field(record, kMagic);
  put_field(record, std::to_string(entries.size()));
  for (const IntentEntry& entry : entries) {
    put_field(record, entry.existed ? "1" : "0");
    put_field(record, std::to_string(entry.device));
    put_field(record, std::to_string(entry.inode));
    put_field(record, entry.target);
    put_field(record, entry.temporary);
  }
  put_field(record, kEnd);
  ::unlink(name.c_str());  // one left by a run that failed to remove it
  BinaryFile file = BinaryFile::adopt(::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  const bool made = file.is_open();
  bool written = made && file.write(record.data(), record.size()) == static_cast<long>(record.size()) &&
                 ::fsync(file.descriptor()) == 0;
  // close stands first so that it runs even after a failed write; the directory is synced only
  // once the file's own bytes are through.
  written = file.close() && written && sync_directory_of(name);
  // When the open failed, whatever stands at name was not made here and stays. The unlink may
  // change errno, hence the copy.
  if (!written && made) {
    int error = errno;
    ::unlink(name.c_str());
    errno = error;
  }
  return written;
}

bool read_intent(const std::string& name, std::vector<IntentEntry>& entries) {
  entries.clear();
  BinaryFile file = BinaryFile::open_read_no_link(name);
  if (!file.is_open() || !file.is_regular() || file.length() > static_cast<int64_t>(kMostBytes)) return false;
  std::string record(static_cast<size_t>(file.length()), '\0');
  if (file.read(record.data(), record.size()) != static_cast<long>(record.size())) return false;
  size_t at = 0;
  std::string field;
  uint64_t count = 0;
  if (!take_field(record, at, field) || field != kMagic || !take_number(record, at, count) || count > kMostFiles)
    return false;
  for (uint64_t index = 0; index < count; ++index) {
    IntentEntry entry;
    if (!take_field(record, at, field) || (field != "0" && field != "1")) return false;
    entry.existed = field == "1";
    if (!take_number(record, at, entry.device) || !take_number(record, at, entry.inode) ||
        !take_field(record, at, entry.target) || !take_field(record, at, entry.temporary))
      return false;
    entries.push_back(entry);
  }
  // Bytes after the end mark are refused as well as a missing mark; entries may by then hold what
  // was read, so it counts only on true.
  return take_field(record, at, field) && field == kEnd && at == record.size();
}
