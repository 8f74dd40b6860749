#include "platform/commit_intent.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/binary_file.h"
#include "platform/path.h"

namespace {

constexpr char kMagic[] = "hoshizu-intent 2";
constexpr char kEarlierMagic[] = "hoshizu-intent 1";
constexpr char kEnd[] = "end";

void put_field(std::string& record, const std::string& field) {
  record += field;
  record += '\0';
}

void put_number(std::string& record, uint64_t number) { put_field(record, std::to_string(number)); }

// Reads a record's fields in turn; remembers whether one was cut by the
// record's end (Cut) or was not what its place asks for (Malformed).
class FieldReader {
 public:
  explicit FieldReader(const std::string& record) : record_(record) {}

  bool field(std::string& field) {
    size_t end = record_.find('\0', at_);
    if (end == std::string::npos) return fail(IntentLayout::Cut);
    field = record_.substr(at_, end - at_);
    at_ = end + 1;
    return true;
  }
  bool number(uint64_t& number) {
    std::string digits;
    if (!field(digits)) return false;
    if (digits.empty() || digits.size() > 20 || digits.find_first_not_of("0123456789") != std::string::npos)
      return fail(IntentLayout::Malformed);
    errno = 0;
    number = std::strtoull(digits.c_str(), nullptr, 10);
    return errno == 0 || fail(IntentLayout::Malformed);
  }
  bool expect(const char* text) {
    std::string got;
    return field(got) && (got == text || fail(IntentLayout::Malformed));
  }
  bool fail(IntentLayout why) {
    failure_ = why;
    return false;
  }
  IntentLayout failure() const { return failure_; }
  bool at_end() const { return at_ == record_.size(); }

 private:
  const std::string& record_;
  size_t at_ = 0;
  IntentLayout failure_ = IntentLayout::Malformed;
};

// The new file's name must be one this program makes for the target: the
// recovery removes nothing else.
bool is_temporary_of(const std::string& temporary, const std::string& target) {
  std::string prefix = name_beside(target, kTemporaryMark);
  return is_plain_name(temporary) && temporary.size() > prefix.size() &&
         temporary.compare(0, prefix.size(), prefix) == 0;
}

bool read_identity(FieldReader& fields, FileIdentity& identity) {
  return fields.number(identity.device) && fields.number(identity.inode) && fields.number(identity.size) &&
         fields.number(identity.modified);
}

void put_identity(std::string& record, const FileIdentity& identity) {
  for (uint64_t number : {identity.device, identity.inode, identity.size, identity.modified})
    put_number(record, number);
}

bool read_entry(FieldReader& fields, IntentEntry& entry) {
  std::string existed;
  if (!fields.field(existed)) return false;
  if (existed != "0" && existed != "1") return fields.fail(IntentLayout::Malformed);
  entry.existed = existed == "1";
  if (!fields.number(entry.directoryDevice) || !fields.number(entry.directoryInode) ||
      !read_identity(fields, entry.made) || !read_identity(fields, entry.old) || !fields.field(entry.target) ||
      !fields.field(entry.temporary))
    return false;
  if (!is_plain_name(entry.target) || !is_temporary_of(entry.temporary, entry.target))
    return fields.fail(IntentLayout::Malformed);
  return entry.existed || entry.old == FileIdentity{} || fields.fail(IntentLayout::Malformed);
}

}  // namespace

FileIdentity identity_of(const struct stat& info) {
  return {static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino), static_cast<uint64_t>(info.st_size),
          static_cast<uint64_t>(info.st_mtim.tv_sec) * 1'000'000'000u + static_cast<uint64_t>(info.st_mtim.tv_nsec)};
}

std::string intent_name(const std::string& target) { return name_beside(target, ".hoshizu-intent"); }

std::string format_intent(const std::vector<IntentEntry>& entries) {
  std::string record;
  put_field(record, kMagic);
  put_number(record, entries.size());
  for (const IntentEntry& entry : entries) {
    put_field(record, entry.existed ? "1" : "0");
    put_number(record, entry.directoryDevice);
    put_number(record, entry.directoryInode);
    put_identity(record, entry.made);
    put_identity(record, entry.old);
    put_field(record, entry.target);
    put_field(record, entry.temporary);
  }
  put_field(record, kEnd);
  return record;
}

IntentLayout parse_intent(const std::string& bytes, std::vector<IntentEntry>& entries) {
  entries.clear();
  if (bytes.size() > kIntentMostBytes) return IntentLayout::Malformed;
  FieldReader fields(bytes);
  std::string magic;
  if (!fields.field(magic)) {
    // Cut inside its first field: what was written must begin the magic.
    bool begins = std::string(kMagic).compare(0, bytes.size(), bytes) == 0;
    return begins ? IntentLayout::Cut : IntentLayout::Malformed;
  }
  if (magic == kEarlierMagic) return IntentLayout::Earlier;
  if (magic != kMagic) return IntentLayout::Malformed;
  uint64_t count = 0;
  if (!fields.number(count)) return fields.failure();
  if (count == 0 || count > kIntentMostFiles) return IntentLayout::Malformed;
  std::vector<IntentEntry> read(static_cast<size_t>(count));
  for (IntentEntry& entry : read)
    if (!read_entry(fields, entry)) return fields.failure();
  if (!fields.expect(kEnd)) return fields.failure();
  if (!fields.at_end()) return IntentLayout::Malformed;
  entries = std::move(read);
  return IntentLayout::Whole;
}

bool write_intent(int directory, const std::string& name, const std::vector<IntentEntry>& entries) {
  std::string record = format_intent(entries);
  BinaryFile file =
      BinaryFile::adopt(::openat(directory, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  const bool made = file.is_open();
  bool written = made && file.write(record.data(), record.size()) == static_cast<long>(record.size()) &&
                 ::fsync(file.descriptor()) == 0;
  written = file.close() && written && (::fsync(directory) == 0 || errno == EINVAL);
  if (!written && made) {
    int error = errno;
    ::unlinkat(directory, name.c_str(), 0);
    errno = error;
  }
  return written;
}
