#include <new>

#include "cli/program.h"
#include "platform/console.h"
#include "platform/memory_reserve.h"

// Memory that runs out anywhere ends the run as any failure does: the
// unwinding removes the files the run made and releases its locks.
int main(int argc, char** argv) {
  try {
    if (memory_reserve::install()) return run_program(argc, argv);
  } catch (const std::bad_alloc&) {}
  SAY("\n\nメモリーが足りません\n");
  console::flush();
  return 255;
}
