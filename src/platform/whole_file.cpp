/*
 * Reads a file into a string chunk by chunk, and writes a string through a FileReplacement in the
 * order claim, begin, write, close, commit. A failing step leaves its reason in errno, which the
 * outer functions turn into text, so errno has to survive the cleanup in between.
 */
#include "platform/whole_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/binary_file.h"

namespace {

// Why a claim was not taken, in the words of a system error.
std::string claim_refusal(FileReplacement::Claim claim) {
  switch (claim) {
    case FileReplacement::Claim::Busy: return "another run is writing it";
    case FileReplacement::Claim::NotRegular: return "it is not a regular file";
    case FileReplacement::Claim::Foreign: return "a lock file of another user's is beside it";
    case FileReplacement::Claim::Refused: return "an intent record beside it is not this user's run's";
    case FileReplacement::Claim::Taken:
    case FileReplacement::Claim::Link:
    case FileReplacement::Claim::Unknown:
    case FileReplacement::Claim::Failed: break;
  }
  return std::strerror(errno);
}

}  // namespace

bool read_whole_file(const std::string& path, std::string& bytes, std::string& error) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    error = std::strerror(errno);
    return false;
  }
  bytes.clear();
  char chunk[65536];
  for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;) bytes.append(chunk, got);
  // fread gives 0 both at the end of the file and on an error, and ferror tells the two apart. The
  // reason becomes text before fclose can change errno; bytes keeps what was read until then.
  bool failed = std::ferror(file) != 0;
  if (failed) error = std::strerror(errno);
  std::fclose(file);
  return !failed;
}

bool commit_whole_file(FileReplacement& replacement, const std::string& bytes) {
  BinaryFile file = replacement.open_writer();
  bool written = file.write(bytes.data(), bytes.size()) == static_cast<long>(bytes.size());
  // Saved at once, since close and abandon may overwrite errno. A failed close sets the reason
  // only when the write went through, so the first failure is the one reported.
  int error = errno;
  if (!file.close() && written) {
    written = false;
    error = errno;
  }
  if (written && replacement.commit()) return true;
  if (written) error = errno;
  replacement.abandon();
  errno = error;
  return false;
}

bool replace_whole_file(const std::string& path, const std::string& bytes, std::string& error) {
  FileReplacement replacement;
  FileReplacement::Claim claim = replacement.claim(path, true);
  if (claim != FileReplacement::Claim::Taken) return error = claim_refusal(claim), false;
  if (replacement.begin() && commit_whole_file(replacement, bytes)) return true;
  error = std::strerror(errno);
  return false;
}
