// The XLSX library is loaded only when a workbook is made: the program's own
// list of libraries, as the dynamic loader sees it, leaves it out (the
// conversions to XLSX that still work are xlsx_conversion_test's).
#include <gtest/gtest.h>

#include <string>

#include "support/process.h"

TEST(XlsxWriterOnDemand, ProgramStartsWithoutTheXlsxLibraries) {
  ProcessResult listing = run_process("/usr/bin/ldd", {HOSHIZU_EXE});
  ASSERT_EQ(listing.status, 0) << listing.output;
  EXPECT_NE(listing.output.find("libc.so"), std::string::npos) << listing.output;  // a real listing
  for (const char* library : {"xlsxwriter", "minizip", "libcrypto", "libz."}) {
    EXPECT_EQ(listing.output.find(library), std::string::npos) << library << " in\n" << listing.output;
  }
}
