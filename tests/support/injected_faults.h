// Faults of the disk under the programs a test runs, and kills between the
// steps of their work: the fault library (support/fault_shim) preloaded
// into every program started while an InjectedFaults lives.
#pragma once

#include <string>
#include <utility>
#include <vector>

class InjectedFaults {
 public:
  // The library's settings, as names and values ("HOSHIZU_FAULT_STEP", "3").
  explicit InjectedFaults(const std::vector<std::pair<std::string, std::string>>& settings);
  ~InjectedFaults();
  InjectedFaults(const InjectedFaults&) = delete;
  InjectedFaults& operator=(const InjectedFaults&) = delete;

  // Reads of the file whose name ends in file fail with EIO once `after`
  // bytes of it were read.
  static std::vector<std::pair<std::string, std::string>> failing_reads(const std::string& file, long long after);
  // The step-th counted call (of calls, comma-separated; all when empty) is
  // not made: the program is killed, or, with an errno value, the call
  // fails with it. The number of calls counted goes to countFile.
  static std::vector<std::pair<std::string, std::string>> failing_step(long long step, const std::string& action,
                                                                       const std::string& calls,
                                                                       const std::string& countFile);
  // Every look (stat, lstat, fstatat; or the calls named, comma-separated,
  // among those, listxattr, getxattr, readlink, readlinkat) at a name ending
  // in file fails with error.
  static std::vector<std::pair<std::string, std::string>> failing_looks(const std::string& file, int error,
                                                                        const std::string& calls = "");

 private:
  std::vector<std::string> names_;
  std::string asanBefore_;
};
