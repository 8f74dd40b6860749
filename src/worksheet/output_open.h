// Opening the output worksheet: a new file, an overwrite, or an append
// below the data of an existing worksheet.
#pragma once

#include "definition/conversion_definition.h"
#include "platform/work_buffer.h"
#include "platform/binary_file.h"
#include "platform/file_replacement.h"
#include "worksheet/worksheet_file.h"

// Opens the worksheet at path into file, through file.replacement: the
// cells go to a new file that only file.commit() puts in the place of the
// file at path. A missing file is made anew. For an existing one the WRITE
// setting decides, or else the user is asked (O overwrite, A append, Esc
// cancel; the answer is kept in definition.writeMode). Returns kOpenNew or
// kOpenAppend (also set in file.openMode), or -1 after a message. On
// kOpenAppend the new file holds the old one, cursor holds the end column
// and end row of its RANGE and the file is positioned over its EOF record.
[[nodiscard]] int open_output(const char* path, WorkBuffer& buffer, ConversionDefinition& definition, SheetCursor& cursor,
                WorksheetFile& file);

// What becomes of the output file at path.
enum class OutputChoice {
  Create,  // no file exists, or WRITE=O or the answer O: a new, empty file
  Append,  // WRITE=A or the answer A, on an existing file
  Cancel,  // the answer Esc; "キャンセルされました" has been printed
};

// Locks the output at path for the run (another run writing it is refused)
// and then decides what becomes of it from definition.writeMode; when WRITE
// was not given and the file exists, asks until the key is O, A or Esc, and
// keeps the answer, upper case, in definition.writeMode. An output that is
// not a regular file is refused after the choice, with the message of the
// step that cannot be made. Cancel after a message.
[[nodiscard]] OutputChoice claim_output(const char* path, ConversionDefinition& definition,
                                        FileReplacement& replacement);

// The append walk of an open existing worksheet: checks that it ends with an
// EOF record, puts the end column and end row of its first RANGE record
// into cursor, and positions the file at its last 4 bytes, the old EOF.
// Returns 0, or -1 after a message naming path.
[[nodiscard]] int read_range(BinaryFile& handle, const char* path, WorkBuffer& buffer, SheetCursor& cursor);
