/*
 * Runs shell commands in a fixed order: look for node, ask the install script where SheetJS is,
 * then run the cell script with that prefix. A failure of the first two gives a skip reason, a
 * failure of the third a test failure.
 */
#include "support/sheetjs_reader.h"

#include <gtest/gtest.h>

#include "support/process.h"

namespace {

const std::string kSource = HOSHIZU_SOURCE_DIR;

ProcessResult shell(const std::string& command) { return run_process("/bin/sh", {"-c", command}); }

}  // namespace

bool read_with_sheetjs(const std::string& path, std::string& lines, std::string& skipReason) {
  if (shell("command -v node").status != 0) return skipReason = "node is not installed: SheetJS cannot run", false;
  ProcessResult installed = shell("sh '" + kSource + "/tests/sheetjs/install_sheetjs.sh' --find");
  if (installed.status != 0) {
    skipReason = "SheetJS (npm package xlsx 0.18.5) is not installed: run scripts/install-deps test";
    return false;
  }
  // Only the first output line is the prefix; without a line end, find gives npos and the whole
  // output is taken.
  std::string prefix = installed.output.substr(0, installed.output.find('\n'));
  ProcessResult read = shell("node '" + kSource + "/tests/sheetjs/sheetjs_cells.js' '" + prefix + "' '" + path + "'");
  // EXPECT does not return, so a failed read still gives true and leaves its output in lines.
  EXPECT_EQ(read.status, 0) << read.output;
  lines = read.output;
  return true;
}
