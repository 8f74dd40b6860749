// The output a conversion writes its sheet to, whatever the file format.
// The run drives it through these steps, in this order:
//
//   open                   the file, new or appended to, as WRITE says
//   write_leading_records  what comes before the cells (column widths)
//   cells()                every cell, row by row
//   write_end              what closes the sheet after its last cell
//   write_extent           the last column and row used, where kept
//   commit                 the output becomes the file at its name
//
// and calls abandon instead of the remaining steps after any failure. Each
// step prints its own message when it fails, under the format's own names.
#pragma once

#include <cstdint>

#include "definition/conversion_definition.h"
#include "platform/file_replacement.h"
#include "sheet/cell_sink.h"
#include "sheet/output_claim.h"

inline constexpr int kOpenNew = 1;     // created, or emptied by overwrite
inline constexpr int kOpenAppend = 2;  // an existing sheet, written from the end of its data on

class SheetOutput {
 public:
  virtual ~SheetOutput() = default;

  // Opens the output at path, as writeMode (WRITE, or 0) says or, when WRITE
  // was not given and the file exists, as the user answers (the answer is
  // kept in writeMode). Returns kOpenNew, or kOpenAppend with existingEnd set to the end
  // column and end row of the existing data; -1 after a message.
  [[nodiscard]] virtual int open(const char* path, char& writeMode, SheetCursor& existingEnd) = 0;

  // Writes what a sheet holds before its cells, with the column widths
  // (0 = none); nothing when appending. 0, or -1 after a message.
  [[nodiscard]] virtual int write_leading_records(const ColumnWidths& widths) = 0;

  // Where the cells go, between open and write_end.
  virtual CellSink& cells() = 0;

  // Closes the sheet after its last cell and writes out all that is still
  // held. 0, or -1 after a message.
  [[nodiscard]] virtual int write_end() = 0;

  // Records the end column and end row of the data (-1: no row), for a format
  // that keeps the extent. 0, or -1 after a message.
  [[nodiscard]] virtual int write_extent(int16_t endColumn, int32_t endRow) = 0;

  // Closes the file written, so that replacement() can be put in place
  // (alone, or together with another file by commit_together). 0, or -1
  // after a message.
  [[nodiscard]] virtual int close_file() = 0;

  // Makes the output written the file at its name: close_file, then its
  // replacement committed alone. 0, or -1 after a message.
  [[nodiscard]] int commit() {
    if (close_file() != 0) return -1;
    if (!replacement().is_started()) return 0;  // written to a stream, not to a file
    return replacement().commit() ? 0 : say_commit_failed(output_path(), replacement());
  }

  // The sheets the output was written in: more than one only where a sheet
  // holds fewer rows than the run wrote and the rows go on in another.
  virtual int sheet_count() const { return 1; }

  // Gives the output up after a failure; prints nothing.
  virtual void abandon() = 0;

  // The new file that commit puts in the place of the file at the path.
  virtual FileReplacement& replacement() = 0;
  virtual const FileReplacement& replacement() const = 0;
  // The output's path as open was given it.
  virtual const char* output_path() const = 0;
};
