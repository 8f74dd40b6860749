// The records of a WJ2 worksheet one at a time, as often as a reader needs
// them, from a file read through a small buffer or from records held in
// memory. A file is checked as it is read: its first record is BOF, no
// record is cut short, and it ends with the EOF record.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "wj2/worksheet_reader.h"

class RecordSource {
 public:
  enum class Next { Record, End, Fault };
  virtual ~RecordSource() = default;
  // The next record in file order, the EOF record included; End after it;
  // Fault, with the reason in error, when the bytes are no whole worksheet.
  virtual Next next(WorksheetRecord& record, std::string& error) = 0;
  // Back to the first record; false when the records cannot be read again.
  virtual bool rewind() = 0;
  // The record that next gave at offset. Reading on with next needs a rewind.
  virtual bool read_at(size_t offset, WorksheetRecord& record) = 0;
};

// A worksheet file.
class WorksheetFileRecords : public RecordSource {
 public:
  WorksheetFileRecords() = default;
  ~WorksheetFileRecords() override;
  WorksheetFileRecords(const WorksheetFileRecords&) = delete;
  WorksheetFileRecords& operator=(const WorksheetFileRecords&) = delete;

  // Opens the file at path ("-": standard input). One that cannot be read
  // twice (a pipe) is copied to an unnamed temporary file first. False with
  // the reason.
  [[nodiscard]] bool open(const std::string& path, std::string& error);
  // Takes over an open stream positioned at its start, closed at the end.
  void adopt(std::FILE* stream);

  Next next(WorksheetRecord& record, std::string& error) override;
  bool rewind() override;
  bool read_at(size_t offset, WorksheetRecord& record) override;

 private:
  Next after_eof(std::string& error);
  std::FILE* file_ = nullptr;
  size_t offset_ = 0;     // where the next record starts
  bool eofSeen_ = false;  // the EOF record was handed out
};

// Records already split, as read_records gives them.
class RecordList : public RecordSource {
 public:
  explicit RecordList(const std::vector<WorksheetRecord>& records) : records_(records) {}
  Next next(WorksheetRecord& record, std::string& error) override;
  bool rewind() override;
  bool read_at(size_t offset, WorksheetRecord& record) override;

 private:
  const std::vector<WorksheetRecord>& records_;
  size_t at_ = 0;
};
