/*
 * Puts the fault library's settings and LD_PRELOAD into the test process's own environment, where
 * programs started later inherit them; the test process is already loaded, so its own calls stay
 * real. The static functions only build settings, which take effect once passed to the
 * constructor, until the destructor runs.
 */
#include "support/injected_faults.h"

#include <cstdlib>

InjectedFaults::InjectedFaults(const std::vector<std::pair<std::string, std::string>>& settings) {
  for (const auto& [name, value] : settings) {
    setenv(name.c_str(), value.c_str(), 1);
    names_.push_back(name);
  }
  setenv("LD_PRELOAD", HOSHIZU_FAULT_SHIM, 1);
  // A sanitized build: the library may come before the sanitizer's.
  const char* asan = std::getenv("ASAN_OPTIONS");
  asanBefore_ = asan ? asan : "";
  // Appended last, so it overrides an earlier value of the same option and keeps the others.
  setenv("ASAN_OPTIONS", (asanBefore_ + ":verify_asan_link_order=0").c_str(), 1);
}

InjectedFaults::~InjectedFaults() {
  unsetenv("LD_PRELOAD");
  for (const std::string& name : names_) unsetenv(name.c_str());
  setenv("ASAN_OPTIONS", asanBefore_.c_str(), 1);
}

std::vector<std::pair<std::string, std::string>> InjectedFaults::failing_reads(const std::string& file,
                                                                               long long after) {
  return {{"HOSHIZU_FAULT_FILE", file}, {"HOSHIZU_FAULT_AFTER", std::to_string(after)}};
}

std::vector<std::pair<std::string, std::string>> InjectedFaults::failing_step(long long step, const std::string& action,
                                                                              const std::string& calls,
                                                                              const std::string& countFile) {
  // Without HOSHIZU_FAULT_REPEAT one call fails: step 3 with action "5" passes two counted calls,
  // fails the third with errno 5 and passes the fourth.
  return {{"HOSHIZU_FAULT_STEP", std::to_string(step)},
          {"HOSHIZU_FAULT_ACTION", action},
          {"HOSHIZU_FAULT_CALLS", calls},
          {"HOSHIZU_FAULT_COUNT", countFile}};
}

std::vector<std::pair<std::string, std::string>> InjectedFaults::failing_looks(const std::string& file, int error,
                                                                               const std::string& calls) {
  // The library treats an empty list like an unset one.
  return {{"HOSHIZU_FAULT_LOOK", file},
          {"HOSHIZU_FAULT_LOOK_ERRNO", std::to_string(error)},
          {"HOSHIZU_FAULT_LOOK_CALLS", calls}};
}
