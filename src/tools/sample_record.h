// The one record a record dump shows: its length and number are tested
// against the work buffer and the input file before anything is read.
#pragma once

#include <cstdint>

#include "definition/parameter_reader.h"
#include "platform/work_buffer.h"
#include "tools/dump_request.h"

// The skeleton's first line holds one blank per record byte and its LF: the
// longest record whose skeleton the parameter file reader can read back is
// one byte shorter than its longest line. That record fits the work buffer.
inline constexpr int32_t kMaxSkeletonRecord = kMaxParameterLineBytes - 1;

// Tests the request's record length and number, opens the input, asks
// whether to go on when the file is no whole number of records, and reads the
// wanted record into the first recordLength bytes of buffer. Returns 0, or -1
// after printing why (or after the user declined to go on).
int read_sample_record(const DumpRequest& request, WorkBuffer& buffer);

// Tests a record length (1..8191, so that the skeleton's ruler fits a
// parameter-file line) and a record number (from 1); false after the message.
bool check_record_length(int32_t length);
bool check_record_number(int32_t number);
