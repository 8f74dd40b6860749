// The open output worksheet: its file, how it was opened, and the record
// header that every record shares.
//
// Records are encoded in place in an output buffer, the one record buffer of
// the file, and reach the file in large writes. A write failure is never
// lost: the record whose write meets it fails, every later record fails
// too, and flush() and close() report it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/binary_file.h"
#include "platform/file_replacement.h"
#include "platform/output_buffer.h"
#include "sheet/cell_sink.h"
#include "sheet/sheet_output.h"
#include "wj2/worksheet_format.h"

class WorksheetFile : public CellSink {
 public:
  WorksheetFile();
  // Writes out what is still buffered (a failure then goes unreported) and
  // closes the file.
  ~WorksheetFile() override;
  WorksheetFile(const WorksheetFile&) = delete;
  WorksheetFile& operator=(const WorksheetFile&) = delete;

  // Makes file the one the records go to, written from where it stands, as
  // the opener opened it: openMode is kOpenNew, or kOpenAppend when the
  // records replace the EOF of an existing sheet.
  void start_writing(BinaryFile file, int openMode);
  // How the opener opened the file: kOpenNew, kOpenAppend, or 0 before.
  int open_mode() const { return openMode_; }
  // The file the records go to, for the walks of an existing sheet that read
  // and seek it (the RANGE rewrite). Records still queued are not in it yet.
  BinaryFile& handle() { return handle_; }
  // The replacement whose new file is written, when the output is replaced:
  // the opener claims and begins it, commit() and abandon() finish it.
  FileReplacement& replacement() { return replacement_; }
  const FileReplacement& replacement() const { return replacement_; }

  // Encodes one record (type, length, data) and queues it for the file.
  // Returns 0, or -1 when the data is longer than a record holds or a write
  // of the file has failed, now or before.
  [[nodiscard]] int write_record(uint16_t type, const unsigned char* data, size_t length);
  // Writes out everything queued. False when any write of the file failed.
  [[nodiscard]] bool flush();
  // Flushes and closes the file. False when a write or the close failed.
  bool close();
  // Closes the file and puts it in the place of the output it replaces.
  // False when a write, the close or the replacement failed; the output is
  // then as it was.
  [[nodiscard]] bool commit();
  // Closes the file unwritten and leaves the output as it was.
  void abandon();

  // The WJ2 cell records. A row outside 0..8191 or a column outside 0..255
  // has no cell in the sheet and fails.
  int write_blank(int32_t row, int16_t column, uint8_t format) override;
  int write_integer(int32_t row, int16_t column, int16_t value, uint8_t format) override;
  int write_number(int32_t row, int16_t column, double value, uint8_t format) override;
  int write_label(int32_t row, int16_t column, std::string_view text, char prefix) override;

  // The cells of one row in one room of the output buffer, each record
  // encoded in place, when they fit it; else one by one.
  int write_row_cells(int32_t row, const PlacedCell* cells, size_t count) override;

 private:
  // The most bytes of cell records one row takes in place: a row of 256
  // short cells.
  static constexpr size_t kMostCellRoom = 16 * 1024;

  // Room for one cell record, or nullptr outside the sheet or after a
  // failed write.
  unsigned char* record_room(int32_t row, int16_t column, size_t recordSize);
  // Encodes the header of a record of length data bytes in the output buffer
  // and returns where its data go; the caller writes every data byte.
  // nullptr when write_record would fail.
  unsigned char* start_record(uint16_t type, size_t length);

  BinaryFile handle_;
  int openMode_ = 0;
  FileReplacement replacement_;
  OutputBuffer output_;  // queued records, written out when full
};
