/*
 * Tests a conversion by opening it; EBCDIC names are matched against a fixed table, without asking
 * iconv.
 */
#include "platform/iconv_names.h"

#include <iconv.h>

#include <cctype>

bool iconv_converts_to_cp932(const std::string& name) {
  // iconv_open takes the target set first, then the source.
  iconv_t cd = iconv_open("CP932", name.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  iconv_close(cd);
  return true;
}

std::string latin_ebcdic_name(std::string_view name) {
  static constexpr std::string_view kPages[] = {
      "IBM037",  "IBM273",  "IBM277",  "IBM278",  "IBM280",  "IBM284",  "IBM285",  "IBM297",  "IBM500",  "IBM871",
      "IBM1140", "IBM1141", "IBM1142", "IBM1143", "IBM1144", "IBM1145", "IBM1146", "IBM1147", "IBM1148", "IBM1149"};
  std::string upper;
  // Without the cast, a negative char would be undefined in toupper.
  for (char c : name) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // Drops the hyphen at index 3: "ibm-037", now "IBM-037", becomes "IBM037".
  if (upper.rfind("IBM-", 0) == 0) upper.erase(3, 1);
  for (std::string_view page : kPages)
    if (upper == page) return upper;
  return {};
}
