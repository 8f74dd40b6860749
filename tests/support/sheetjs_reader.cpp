#include "support/sheetjs_reader.h"

#include <gtest/gtest.h>

#include "support/process.h"

namespace {

const std::string kSource = HOSHIZU_SOURCE_DIR;

ProcessResult shell(const std::string& command) { return run_process("/bin/sh", {"-c", command}); }

}  // namespace

bool read_with_sheetjs(const std::string& path, std::string& lines, std::string& skipReason) {
  if (shell("command -v node").status != 0) return skipReason = "node is not installed: SheetJS cannot run", false;
  ProcessResult install = shell("sh '" + kSource + "/tests/sheetjs/install_sheetjs.sh'");
  if (install.status != 0) {
    skipReason = "SheetJS (npm package xlsx 0.18.5) could not be installed: run tests/sheetjs/install_sheetjs.sh";
    return false;
  }
  std::string prefix = install.output.substr(0, install.output.find('\n'));
  ProcessResult read = shell("node '" + kSource + "/tests/sheetjs/sheetjs_cells.js' '" + prefix + "' '" + path + "'");
  EXPECT_EQ(read.status, 0) << read.output;
  lines = read.output;
  return true;
}
