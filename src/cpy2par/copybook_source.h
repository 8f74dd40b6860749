// The program text of a COBOL copybook, out of its source lines: comment,
// debug and continuation lines resolved, the code area of each line kept,
// every character marked with the line it came from.
//
// Fixed form: columns 1-6 sequence area, column 7 the indicator ('*' and '/'
// comments, 'D' debug lines, which are left out, '-' continuation), code in
// 8-72, 73 on ignored; a line whose column 7 holds a digit has its code
// start there (a level number one column early). Free form: the whole line is code, a '*' or '/' in
// column 1 makes a comment line. In both, "*>" outside a literal starts a
// comment to the end of the line; a tab moves to the next multiple of 8.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// A fault of the copybook at a source line (0 when no line is to blame) of
// one of its source files (0 the copybook itself, then the COPY members in
// the order they were read).
struct CopybookFault {
  int line = 0;
  std::string message;
  int source = 0;
};

// The code of a copybook: text and, for each of its characters, its source
// line and column (from 1; 0 for the blank that joins two lines).
struct CodeText {
  std::string text;
  std::vector<int> lines;
  std::vector<int> columns;
};

enum class SourceForm { Fixed, Free };

// The longest source line a copybook may have, and the largest copybook.
inline constexpr size_t kMaxCopybookLineBytes = 65536;
inline constexpr size_t kMaxCopybookBytes = 64 * 1024 * 1024;

// Reads the copybook at path into bytes. False, with the fault, when it
// cannot be read, or at a line or a file past its bound, as soon as that is
// seen: the rest of such a file (a binary file, /dev/zero) is not read.
bool read_copybook_file(const std::string& path, std::string& bytes, CopybookFault& fault);

// As read_copybook_file, for a file such as a COPY member: one that cannot
// be opened or read gives false with the system's reason in readError (the
// fault untouched), one past a bound false with the fault.
bool read_bounded_source(const std::string& path, std::string& bytes, CopybookFault& fault, std::string& readError);

// The copybook's bytes as CP932: a file that a parameter file of the same
// bytes would be read as UTF-8 (a byte-order mark, or well-formed UTF-8 with
// a multi-byte sequence) is turned into CP932 as such a file is, the JIS
// forms of CP932's signs included; any other file is CP932 already. False,
// with the fault, for a character that CP932 lacks.
bool copybook_bytes_as_cp932(std::string_view bytes, std::string& cp932Bytes, CopybookFault& fault);

// The code of CP932 copybook bytes (LF or CR LF line ends). Lines are joined
// by a blank; a continuation line's code goes on where the line before it
// ended, inside an open literal after its opening quote. False, with the
// fault, for a continuation line with nothing to continue.
bool read_code_text(std::string_view bytes, SourceForm form, CodeText& code, CopybookFault& fault);
