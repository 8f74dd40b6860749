// wj2cat: prints the cells of a WJ2 worksheet as CSV in UTF-8, or with
// --records its raw records.
#include <cstdio>
#include <cstring>

#include "tools/worksheet_listing.h"

int main(int argc, char** argv) {
  bool records = argc == 3 && std::strcmp(argv[1], "--records") == 0;
  if (argc != 2 + (records ? 1 : 0) || argv[argc - 1][0] == '-') {
    std::fprintf(stderr, "usage: wj2cat [--records] FILE\n");
    return 2;
  }
  return list_worksheet(argv[argc - 1], records, stdout, stderr);
}
