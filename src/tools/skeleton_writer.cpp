#include "tools/skeleton_writer.h"

#include <cstdio>

#include "platform/binary_file.h"
#include "platform/console.h"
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
// so that every byte stands under its own column of the field line.
void write_hex_line(std::FILE* stream, const unsigned char* record, size_t length, int shift) {
  static const char kDigits[] = "0123456789ABCDEF";
  for (size_t i = 0; i < length; ++i) std::fputc(kDigits[(record[i] >> shift) & 0x0F], stream);
  std::fputc('\n', stream);
}

// The skeleton's own lines, before the template; the names as typed.
void write_record_lines(std::FILE* stream, const DumpRequest& request, const WorkBuffer& buffer, bool utf8) {
  auto length = static_cast<size_t>(request.recordLength);
  std::fprintf(stream, "%*s\n", static_cast<int>(request.recordLength), " ");
  write_hex_line(stream, buffer.data(), length, 4);
  write_hex_line(stream, buffer.data(), length, 0);
  std::fprintf(stream, ";\n");
  std::fprintf(stream, "%s%s\n", SPELLED(utf8, ";   入力ファイル名："), request.inputName.c_str());
  std::fprintf(stream, "%s%d\n", SPELLED(utf8, ";   レコード長　　："), static_cast<int>(request.recordLength));
  std::fprintf(stream, "%s%ld\n", SPELLED(utf8, ";   レコード番号　："), static_cast<long>(request.recordNumber));
  std::fprintf(stream, ";\n");
}

}  // namespace

int write_skeleton(const DumpRequest& request, const WorkBuffer& buffer, TextEncoding encoding) {
  const std::string& name = request.skeletonName;
  if (file_exists(name) && !confirm_overwrite(name)) {
    SAY("\nキャンセルされました\n");
    return -1;
  }
  std::FILE* stream = std::fopen(name.c_str(), "wb");  // binary: LF line ends everywhere
  if (!stream) {
    SAY("エラー：ファイル[ %s ]がオープンできません\n", name.c_str());
    return -1;
  }
  write_record_lines(stream, request, buffer, encoding == TextEncoding::Utf8);
  print_template(stream, encoding);
  bool written = !std::ferror(stream);
  if (std::fclose(stream) != 0 || !written) {
    SAY("エラー：ファイル[ %s ]の書き込みに失敗しました\n", name.c_str());
    return -1;
  }
  SAY("\nファイル[ %s ]に書き込まれました\n", name.c_str());
  return 0;
}
