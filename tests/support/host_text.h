// Text in an IBM host code page, made by the C library's iconv, for tests
// of the CODEPAGE conversion.
#pragma once

#include <string>

// The bytes of a UTF-8 text in the code page: single-byte text with SO ... SI
// around its double-byte runs. Fails the test when iconv cannot make them.
std::string host_text(const std::string& codePage, const std::string& utf8);

// The same text's double-byte characters alone, without SO and SI.
std::string host_dbcs(const std::string& codePage, const std::string& utf8);

// The code pages the CODEPAGE tests run over, and a test name for each
// (IBM930 for IBM-930).
inline constexpr const char* kHostCodePages[] = {"IBM-930", "IBM-939", "IBM-1390", "IBM-1399"};
inline std::string code_page_test_name(const std::string& codePage) { return codePage.substr(0, 3) + codePage.substr(4); }
