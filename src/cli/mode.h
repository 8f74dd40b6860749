// The mode the command line asks for.
#pragma once

enum class Mode { Template, RecordDump, Conversion, Usage };

// The first argument is an option only when it is two characters long, and
// then only its second character counts: P first (with exactly one
// argument), then D (with any number), then three arguments convert.
Mode choose_mode(int argc, const char* const* argv);
