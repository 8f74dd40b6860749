// Appending an entry to a list of the definition, with the program's message
// when no memory is left for it.
#pragma once

#include <new>
#include <vector>

#include "platform/console.h"

// Appends entry to list. Returns 0, or -1 after "メモリーが足りません".
template <typename Entry>
int append_entry(std::vector<Entry>& list, const Entry& entry) {
  try {
    list.push_back(entry);
    return 0;
  } catch (const std::bad_alloc&) {
    SAY("メモリーが足りません\n");
    return -1;
  }
}
