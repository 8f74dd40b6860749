/*
 * Converts UTF-8 to host bytes through iconv, reporting trouble as a non-fatal test failure, and
 * derives the double-byte form by filtering that result.
 */
#include "support/host_text.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <algorithm>

std::string host_text(const std::string& codePage, const std::string& utf8) {
  iconv_t cd = iconv_open(codePage.c_str(), "UTF-8");
  EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1)) << codePage;
  if (cd == reinterpret_cast<iconv_t>(-1)) return {};
  std::string out(utf8.size() * 4 + 8, '\0');
  char* in = const_cast<char*>(utf8.data());
  size_t inLeft = utf8.size();
  char* at = out.data();
  size_t outLeft = out.size();
  size_t done = iconv(cd, &in, &inLeft, &at, &outLeft);
  // A stateful encoding returns to its single-byte state only on this call, so it must come before
  // the close.
  iconv(cd, nullptr, nullptr, &at, &outLeft);  // the closing SI
  iconv_close(cd);
  EXPECT_NE(done, static_cast<size_t>(-1)) << codePage << " cannot hold " << utf8;
  out.resize(out.size() - outLeft);
  return out;
}

std::string host_dbcs(const std::string& codePage, const std::string& utf8) {
  std::string bytes = host_text(codePage, utf8);
  // Only the shift bytes go; single-byte characters in the text would stay.
  bytes.erase(std::remove_if(bytes.begin(), bytes.end(), [](char c) { return c == 0x0E || c == 0x0F; }), bytes.end());
  return bytes;
}
