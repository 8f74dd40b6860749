// What code under test wrote into a stdio stream.
#pragma once

#include <cstdio>
#include <string>

// Everything written into stream so far (it is flushed and read from the start).
std::string stream_bytes(std::FILE* stream);
// The bytes the template printer writes.
std::string template_bytes();
