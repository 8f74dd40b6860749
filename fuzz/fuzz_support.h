// What the fuzz targets share: a quiet console, scratch files, and a check
// that stops the run with a finding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "platform/console.h"

namespace fuzz {

// Sends the program's messages to /dev/null: the targets print on every
// faulty input, and the fuzzer's own report must stay readable.
inline void silence_console() {
  static std::FILE* sink = [] {
    std::FILE* file = std::fopen("/dev/null", "w");
    console::set_output(file);
    return file;
  }();
  (void)sink;
}

// A scratch file of this process, for targets whose code under test reads
// files; removed when the process ends. Several fuzzing jobs may run side by
// side, so the name holds the process id.
class ScratchFile {
 public:
  explicit ScratchFile(const char* name) {
    const char* dir = std::getenv("TMPDIR");
    path_ = dir && *dir ? dir : "/tmp";
    path_ += "/hoshizu-fuzz-" + std::to_string(static_cast<long>(getpid())) + "-" + name;
  }
  ~ScratchFile() { std::remove(path_.c_str()); }
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  const std::string& path() const { return path_; }
  // Replaces the file's contents with bytes; false on failure.
  bool write(const uint8_t* data, size_t size) const {
    std::FILE* file = std::fopen(path_.c_str(), "wb");
    if (!file) return false;
    bool written = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
  }

 private:
  std::string path_;
};

// A broken property of the code under test: the fuzzer records the input.
inline void require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "property broken: %s\n", what);
  std::abort();
}

}  // namespace fuzz
