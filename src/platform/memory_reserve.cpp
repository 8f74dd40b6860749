#include "platform/memory_reserve.h"

#include <cstdlib>
#include <new>

namespace memory_reserve {
namespace {

// Enough for the exception, the unwinding's own allocations and a message.
constexpr std::size_t kReserveBytes = 256 * 1024;

void* reserve = nullptr;

// Called by operator new when an allocation fails: the first time, the
// reserve is given back so that what follows the throw can allocate.
void on_shortage() {
  std::free(reserve);
  reserve = nullptr;
  throw std::bad_alloc();
}

}  // namespace

bool install() {
  reserve = std::malloc(kReserveBytes);
  if (!reserve) return false;
  std::set_new_handler(on_shortage);
  return true;
}

}  // namespace memory_reserve
