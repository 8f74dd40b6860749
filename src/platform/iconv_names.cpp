/*
 * Probes iconv by opening a conversion descriptor, then closes it unused.
 */
#include "platform/iconv_names.h"

#include <iconv.h>

bool iconv_converts_to_cp932(const std::string& name) {
  iconv_t cd = iconv_open("CP932", name.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  iconv_close(cd);
  return true;
}
