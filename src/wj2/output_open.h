// Opening the output worksheet: a new file, an overwrite, or an append
// below the data of an existing worksheet.
#pragma once

#include "definition/conversion_definition.h"
#include "platform/binary_file.h"
#include "platform/file_replacement.h"
#include "platform/work_buffer.h"
#include "wj2/worksheet_file.h"

// Opens the worksheet at path into file, through file.replacement(): the
// cells go to a new file that only file.commit() puts in the place of the
// file at path. A missing file is made anew. For an existing one the WRITE
// setting decides, or else the user is asked (O overwrite, A append, Esc
// cancel; the answer is kept in writeMode). Returns kOpenNew or
// kOpenAppend (also file.open_mode()), or -1 after a message. On
// kOpenAppend the new file holds the old one, cursor holds the end column
// and end row of its RANGE and the file is positioned over its EOF record.
[[nodiscard]] int open_output(const char* path, WorkBuffer& buffer, char& writeMode, SheetCursor& cursor,
                              WorksheetFile& file);

// The append walk of an open existing worksheet: checks that it ends with an
// EOF record, puts the end column and end row of its first RANGE record
// into cursor, and positions the file at its last 4 bytes, the old EOF.
// Returns 0, or -1 after a message naming path.
[[nodiscard]] int read_range(BinaryFile& handle, const char* path, WorkBuffer& buffer, SheetCursor& cursor);
