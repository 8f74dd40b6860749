// The parameter-file skeleton of a record dump: a blank field-definition
// line as long as the record, the record's bytes as two lines of hexadecimal
// digits, a comment block naming the record, then the parameter template.
#pragma once

#include "platform/text_encoding.h"
#include "platform/work_buffer.h"
#include "tools/dump_request.h"

// Asks before replacing an existing skeleton (O overwrites, Esc cancels),
// then writes the skeleton of the record in buffer's first recordLength bytes
// with LF line ends, its texts in encoding, all or nothing (see
// FileReplacement): the name is locked from before the question, and an
// existing file is replaced only by the whole skeleton. Returns 0, or -1
// after a cancel or a failure it printed.
int write_skeleton(const DumpRequest& request, const WorkBuffer& buffer, TextEncoding encoding);
