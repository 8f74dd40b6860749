// cpy2par: writes the parameter file that converts the records a COBOL
// copybook describes.
#include <cstdio>
#include <new>

#include "cpy2par/cpy2par_command.h"
#include "platform/memory_reserve.h"

// Memory that runs out ends the program as any failure does: the unwinding
// removes the new file and its lock.
int main(int argc, char** argv) {
  try {
    if (memory_reserve::install()) return run_cpy2par(argc, argv, stdout, stderr);
  } catch (const std::bad_alloc&) {}
  std::fputs("cpy2par: out of memory\n", stderr);
  return 1;
}
