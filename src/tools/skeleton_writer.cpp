#include "tools/skeleton_writer.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/binary_file.h"
#include "platform/console.h"
#include "platform/file_replacement.h"
#include "platform/whole_file.h"
#include "tools/template_printer.h"

namespace {

// Asks until the key is O or Esc; true for O.
bool confirm_overwrite(const std::string& name) {
  for (;;) {
    SAY("すでに[ %s ]があります  ( [O]..上書  [ESC]..ｷｬﾝｾﾙ ) : ", name.c_str());
    int key = console::read_key();
    SAY("\n");
    if (key == 'O' || key == 'o') return true;
    if (key == console::kEsc) return false;
  }
}

// One hexadecimal digit per record byte: the upper or the lower four bits,
// so that every byte stands under its own column of the field line; after
// lead (a comment's ";", or nothing).
void write_hex_line(std::FILE* stream, const char* lead, const unsigned char* record, size_t length, int shift) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::fputs(lead, stream);
  for (size_t i = 0; i < length; ++i) std::fputc(kDigits[(record[i] >> shift) & 0x0F], stream);
  std::fputc('\n', stream);
}

// The RECFM keyword of a format that is not fixed-length.
const char* recfm_line(RecordFormat format) {
  switch (format) {
    case RecordFormat::Variable: return "RECFM=V\n";
    case RecordFormat::VariableBlocked: return "RECFM=VB\n";
    case RecordFormat::Lines: return "RECFM=L\n";
    case RecordFormat::Fixed: break;
  }
  return "";
}

// The guess's notes at the end of the comment block.
void write_guess_notes(std::FILE* stream, const SkeletonGuess& guess, bool utf8) {
  std::fprintf(stream, SPELLED(utf8, ";   推定　　　　：レコード %zu 件から項目を推定しました（確かめてください）\n"),
               guess.sampled);
  for (const std::string& note : guess.ruler.notes) std::fprintf(stream, "%s\n", note.c_str());
  if (guess.latinLowerCase)
    std::fprintf(stream, "%s\n",
                 SPELLED(utf8, ";   推定：E 項目の大文字のあとの 81-A9 は英小文字のようです（CODEPAGE=IBM-939）"));
}

// The skeleton's own lines, before the template; the names as typed.
void write_record_lines(std::FILE* stream, const DumpRequest& request, const WorkBuffer& buffer, bool utf8,
                        const SkeletonGuess* guess) {
  auto length = static_cast<size_t>(request.recordLength);
  if (guess) {
    std::fprintf(stream, "%s\n%s\n", guess->ruler.fieldLine.c_str(), guess->ruler.formatLine.c_str());
  } else {
    std::fprintf(stream, "%*s\n", static_cast<int>(request.recordLength), " ");
  }
  // Under a guessed ruler the hex lines are comments, so that the skeleton
  // reads as it is written.
  const char* lead = guess ? ";" : "";
  write_hex_line(stream, lead, buffer.data(), length, 4);
  write_hex_line(stream, lead, buffer.data(), length, 0);
  std::fprintf(stream, ";\n");
  std::fprintf(stream, "%s%s\n", SPELLED(utf8, ";   入力ファイル名："), request.inputName.c_str());
  std::fprintf(stream, "%s%d\n", SPELLED(utf8, ";   レコード長　　："), static_cast<int>(request.recordLength));
  std::fprintf(stream, "%s%ld\n", SPELLED(utf8, ";   レコード番号　："), static_cast<long>(request.recordNumber));
  if (guess) write_guess_notes(stream, *guess, utf8);
  std::fprintf(stream, ";\n");
  if (!guess) return;
  std::fputs(recfm_line(guess->format), stream);
  if (guess->latinLowerCase) std::fputs("CODEPAGE=IBM-939\n", stream);
  for (const std::string& line : guess->ruler.ruleLines) std::fprintf(stream, "%s\n", line.c_str());
}

// The whole skeleton: the record's own lines, then the template.
bool skeleton_bytes(const DumpRequest& request, const WorkBuffer& buffer, TextEncoding encoding,
                    const SkeletonGuess* guess, std::string& bytes) {
  char* data = nullptr;
  size_t size = 0;
  std::FILE* stream = ::open_memstream(&data, &size);
  if (!stream) return false;
  write_record_lines(stream, request, buffer, encoding == TextEncoding::Utf8, guess);
  print_template(stream, encoding);
  bool made = std::fclose(stream) == 0;
  if (made) bytes.assign(data, size);
  std::free(data);
  return made;
}

// Locks the skeleton's name for the run, before the question; false after
// a message when another run writes it or no lock can be made beside it.
bool claim_skeleton(const std::string& name, FileReplacement& replacement, bool& regular) {
  FileReplacement::Claim claim = replacement.claim(name, true);
  regular = claim != FileReplacement::Claim::NotRegular;
  if (claim == FileReplacement::Claim::Taken || !regular) return true;
  if (claim == FileReplacement::Claim::Busy)
    SAY("エラー：ファイル[ %s ]は別の実行が書き込み中です\n", name.c_str());
  else
    SAY("エラー：ファイル[ %s ]がオープンできません\n", name.c_str());
  return false;
}

}  // namespace

// The skeleton goes to a new file that replaces the old one only when it
// is written in full: a failure or an interrupt leaves the old one as it was.
int write_skeleton(const DumpRequest& request, const WorkBuffer& buffer, TextEncoding encoding,
                   const SkeletonGuess* guess) {
  const std::string& name = request.skeletonName;
  FileReplacement replacement;
  bool regular = true;
  if (!claim_skeleton(name, replacement, regular)) return -1;
  if (file_exists(name) && !confirm_overwrite(name)) {
    SAY("\nキャンセルされました\n");
    return -1;
  }
  // A directory, FIFO or device is never written to, nor replaced.
  if (!regular || !replacement.begin()) {
    SAY("エラー：ファイル[ %s ]がオープンできません\n", name.c_str());
    return -1;
  }
  std::string bytes;
  if (!skeleton_bytes(request, buffer, encoding, guess, bytes) || !commit_whole_file(replacement, bytes)) {
    SAY("エラー：ファイル[ %s ]の書き込みに失敗しました\n", name.c_str());
    return -1;
  }
  SAY("\nファイル[ %s ]に書き込まれました\n", name.c_str());
  return 0;
}
