// Intent records of arbitrary bytes, as anybody who may write beside an
// output can plant one: the reader takes any bytes without a crash; a
// record it takes as whole holds entries that the program writes back as
// a record of the same entries, and names only plain names; and the
// recovery that finds it beside an output moves or removes none of the
// files there, whose identities no planted record can know.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/commit_intent.h"
#include "platform/commit_recovery.h"
#include "platform/held_directory.h"
#include "platform/path.h"

namespace {

// A directory of this process with an output and a new file beside it.
struct Scene {
  Scene() {
    const char* dir = std::getenv("TMPDIR");
    path = std::string(dir && *dir ? dir : "/tmp") + "/hoshizu-fuzz-intent-" + std::to_string(getpid());
    mkdir(path.c_str(), 0700);
    directory = HeldDirectory::open(path + "/");
    put("out.wj2", "old sheet");
    put(".out.wj2.hoshizu-tmp.1.0", "new sheet");
  }
  ~Scene() {
    for (const char* name : {"out.wj2", ".out.wj2.hoshizu-tmp.1.0", ".out.wj2.hoshizu-intent"})
      unlinkat(directory.fd(), name, 0);
    rmdir(path.c_str());
  }
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  void put(const std::string& name, const std::string& bytes) const {
    int fd = openat(directory.fd(), name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd >= 0) {
      fuzz::require(write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()), "scene written");
      close(fd);
    }
  }
  std::string read(const std::string& name) const {
    std::string bytes;
    int fd = openat(directory.fd(), name.c_str(), O_RDONLY);
    char chunk[64];
    for (ssize_t got; fd >= 0 && (got = ::read(fd, chunk, sizeof chunk)) > 0;) bytes.append(chunk, got);
    if (fd >= 0) close(fd);
    return bytes;
  }
  std::string path;
  HeldDirectory directory;
};

bool names_are_plain(const std::vector<IntentEntry>& entries) {
  for (const IntentEntry& entry : entries)
    if (!is_plain_name(entry.target) || !is_plain_name(entry.temporary)) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Scene scene;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::vector<IntentEntry> entries;
  IntentLayout layout = parse_intent(bytes, entries);
  if (layout == IntentLayout::Whole) {
    // The record the program would write for these entries reads back to
    // them (a planted one may spell a number with leading zeros).
    std::vector<IntentEntry> again;
    fuzz::require(parse_intent(format_intent(entries), again) == IntentLayout::Whole && again == entries,
                  "a whole record's entries are written as a record that reads back to them");
    fuzz::require(names_are_plain(entries), "a whole record names only plain names");
  }
  scene.put(".out.wj2.hoshizu-intent", bytes);
  RecoveryReport report = recover_commit(scene.directory, "", "out.wj2", HeldDirectory());
  fuzz::require(
      report.outcome != RecoveryReport::Outcome::Completed && report.outcome != RecoveryReport::Outcome::Undone,
      "a planted record moves no file");
  fuzz::require(scene.read("out.wj2") == "old sheet", "the output stays");
  fuzz::require(scene.read(".out.wj2.hoshizu-tmp.1.0") == "new sheet", "the file beside it stays");
  return 0;
}
