// The one record a record dump shows: its length and number are tested
// against the work buffer and the input file before anything is read.
#pragma once

#include "platform/work_buffer.h"
#include "tools/dump_request.h"

// Tests the request's record length and number, opens the input, asks
// whether to go on when the file is no whole number of records, and reads the
// wanted record into the first recordLength bytes of buffer. Returns 0, or -1
// after printing why (or after the user declined to go on).
int read_sample_record(const DumpRequest& request, WorkBuffer& buffer);
