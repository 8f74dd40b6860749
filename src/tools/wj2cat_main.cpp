// wj2cat: prints the cells of a WJ2 worksheet as CSV in UTF-8, or with
// --records its raw records; with --xlsx it writes the worksheet as an
// XLSX workbook.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#include "platform/memory_reserve.h"
#include "tools/wj2cat_command.h"

// Memory that runs out ends the program as any failure does: the unwinding
// removes a new workbook and its lock.
int main(int argc, char** argv) {
  int status = 1;
  try {
    if (!memory_reserve::install()) throw std::bad_alloc();
    status = run_wj2cat(argc, argv, stdout, stderr);
  } catch (const std::bad_alloc&) {
    std::fputs("wj2cat: out of memory\n", stderr);
    return 1;
  }
  // The last bytes reach the file only when it is closed: that can fail too.
  if (std::fclose(stdout) != 0 && status == 0) {
    std::fprintf(stderr, "wj2cat: cannot write the listing: %s\n", std::strerror(errno));
    status = 1;
  }
  return status;
}
