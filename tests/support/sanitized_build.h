// Whether the tests and the programs they run are built with
// AddressSanitizer: such programs run several times slower, and their
// resident memory is mostly the sanitizer's own.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitizedBuild = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kSanitizedBuild = true;
#else
inline constexpr bool kSanitizedBuild = false;
#endif
#else
inline constexpr bool kSanitizedBuild = false;
#endif

// What every wait for a child (its timeout, its next output) is multiplied
// by: a sanitized Debug build on a loaded machine takes far longer for the
// same work, and a wait is only there so that no test can hang.
inline constexpr unsigned kWaitFactor = kSanitizedBuild ? 10 : 1;
