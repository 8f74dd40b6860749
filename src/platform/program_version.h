// The version the three programs (hoshizu, wj2cat, cpy2par) answer --version with.
#pragma once

inline constexpr char kProgramVersion[] = "1.20";
// The name of the package the three programs come in.
inline constexpr char kPackageName[] = "HOSHIZU Format Converter";
