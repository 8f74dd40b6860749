#include "tools/record_dump.h"

#include "platform/binary_file.h"
#include "platform/console.h"
#include "tools/dump_request.h"
#include "tools/sample_record.h"
#include "tools/skeleton_writer.h"

// Gather, test, read, ask, write: the record is read and tested before the
// skeleton's name is looked at, so a bad input never asks about overwriting.
int record_dump(int argc, char** argv, WorkBuffer& buffer, TextEncoding skeletonEncoding) {
  DumpRequest request;
  if (gather_dump_request(argc, argv, request) != 0) return -1;
  // Letter case counts here: abc.bin and ABC.BIN are two names, unless
  // they name one file (so does ./abc.bin, or a link to it): the skeleton
  // would replace the records it is made from.
  if (request.inputName == request.skeletonName || same_file(request.inputName, request.skeletonName)) {
    SAY("エラー：入力ファイルと出力ファイル名が同じです\n");
    return -1;
  }
  if (read_sample_record(request, buffer) != 0) return -1;
  return write_skeleton(request, buffer, skeletonEncoding);
}
