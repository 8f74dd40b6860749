// The mode the command line asks for.
#pragma once

enum class Mode { Template, RecordDump, Conversion, Usage };

// Looks only at the second character of the first argument: P first (with
// exactly one argument), then D (with any number), then three arguments.
Mode choose_mode(int argc, const char* const* argv);
