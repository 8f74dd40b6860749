// wj2cat: prints the cells of a WJ2 worksheet as CSV in UTF-8, or with
// --records its raw records; with --xlsx it writes the worksheet as an
// XLSX workbook.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/interrupt_cleanup.h"
#include "tools/worksheet_listing.h"
#include "tools/xlsx_migration_command.h"

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--xlsx") == 0 && argv[2][0] != '-' && argv[3][0] != '-') {
    // An interrupt removes the unfinished workbook; the file it was to replace stays.
    interrupt_cleanup::install("\nwj2cat: interrupted; no existing file was changed\n", STDERR_FILENO);
    return migrate_to_xlsx(argv[2], argv[3], stderr);
  }
  bool records = argc == 3 && std::strcmp(argv[1], "--records") == 0;
  if (argc != 2 + (records ? 1 : 0) || argv[argc - 1][0] == '-') {
    std::fprintf(stderr, "usage: wj2cat [--records] FILE\n       wj2cat --xlsx FILE.WJ2 FILE.xlsx\n");
    return 2;
  }
  int status = list_worksheet(argv[argc - 1], records, stdout, stderr);
  // The last bytes reach the file only when it is closed: that can fail too.
  if (std::fclose(stdout) != 0 && status == 0) {
    std::fprintf(stderr, "wj2cat: cannot write the listing: %s\n", std::strerror(errno));
    status = 1;
  }
  return status;
}
