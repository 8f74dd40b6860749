// End-to-end conversions for tests: a parameter file and an input in a
// fresh directory, the real executable run there as a user would, and the
// console texts a run prints.
#pragma once

#include <string>
#include <vector>

#include "support/process.h"
#include "support/temp_dir.h"

class ConversionRun {
 public:
  // Writes p.par (Shift-JIS bytes) and in.dat, then runs
  // "hoshizu p.par in.dat out.wj2" in the directory.
  ProcessResult convert(const std::string& parameterFile, const std::string& input, const std::string& keys = "");
  // Runs hoshizu with these arguments in the directory.
  ProcessResult run(const std::vector<std::string>& arguments, const std::string& keys = "");

  const TempDir& dir() const { return dir_; }
  std::string sheet() const { return dir_.read("out.wj2"); }

 private:
  TempDir dir_;
};

// The banner a conversion starts with, in UTF-8.
std::string banner_text();
// The console of a run from the banner to its counts line, in UTF-8: the
// scale, the ruler, 50 marks, "  done" and the counts.
std::string finished_run_text(long recordsRead, int rowsWritten);
// The hint after the message of a worksheet's row limit, in UTF-8.
std::string row_limit_hint_text();
// The console of a run up to its scale and ruler, in UTF-8.
std::string started_run_text();
