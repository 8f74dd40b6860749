// The version the three programs (hoshizu, wj2cat, cpy2par) answer --version with.
#pragma once

#include <cstdio>

inline constexpr char kProgramVersion[] = "1.20";
// The name of the package the three programs come in.
inline constexpr char kPackageName[] = "HOSHIZU Format Converter";

// Writes the line --version answers with: "NAME (HOSHIZU Format Converter) 1.20".
inline void print_version_line(std::FILE* out, const char* program) {
  std::fprintf(out, "%s (%s) %s\n", program, kPackageName, kProgramVersion);
}
