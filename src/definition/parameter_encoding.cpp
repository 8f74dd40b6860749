#include "definition/parameter_encoding.h"

#include <cstdio>
#include <string_view>

#include "platform/cp932.h"
#include "platform/utf8.h"

namespace {

// The signs where the JIS mapping of Shift-JIS and CP932's differ; a UTF-8
// editor or converter of the JIS kind writes the first form.
struct JisSign {
  char32_t point;
  uint16_t code;
};
constexpr JisSign kJisSigns[] = {
    {0x00A2, 0x8191},  // CENT SIGN for FULLWIDTH CENT SIGN
    {0x00A3, 0x8192},  // POUND SIGN for FULLWIDTH POUND SIGN
    {0x00AC, 0x81CA},  // NOT SIGN for FULLWIDTH NOT SIGN
    {0x2014, 0x815C},  // EM DASH for HORIZONTAL BAR
    {0x2016, 0x8161},  // DOUBLE VERTICAL LINE for PARALLEL TO
    {0x2212, 0x817C},  // MINUS SIGN for FULLWIDTH HYPHEN-MINUS
    {0x301C, 0x8160},  // WAVE DASH for FULLWIDTH TILDE
};

// Reads a text piece by piece, as a file gives it, and tells whether it is a
// UTF-8 parameter file; a sequence cut by the end of a piece waits for the next.
class Utf8Scan {
 public:
  // Takes the next piece; end marks the last. False once the answer is known.
  bool feed(std::string_view piece, bool end) {
    pending_.append(piece);
    if (first_ && (pending_.size() >= kUtf8BomLength || end)) {
      first_ = false;
      if (starts_with_utf8_bom(pending_)) return decided(true);
    }
    size_t at = 0;
    while (at < pending_.size()) {
      size_t start = at;
      int32_t point = read_utf8(pending_, at);
      if (point == kCutUtf8 && !end) break;
      if (point < 0) return decided(false);
      multiByte_ = multiByte_ || at - start > 1;
    }
    pending_.erase(0, at);
    return end ? decided(multiByte_) : true;
  }
  bool utf8() const { return utf8_; }

 private:
  bool decided(bool utf8) {
    utf8_ = utf8;
    return false;
  }
  std::string pending_;
  bool first_ = true;
  bool multiByte_ = false;
  bool utf8_ = false;
};

}  // namespace

bool looks_like_utf8(std::string_view bytes) {
  Utf8Scan scan;
  scan.feed(bytes.substr(0, bytes.find('\x1A')), true);
  return scan.utf8();
}

TextEncoding settle_parameter_encoding(const std::string& path, ParameterEncoding choice) {
  if (choice == ParameterEncoding::Cp932) return TextEncoding::Cp932;
  if (choice == ParameterEncoding::Utf8) return TextEncoding::Utf8;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return TextEncoding::Cp932;
  Utf8Scan scan;
  char chunk[4096];
  for (bool more = true; more;) {
    std::string_view piece(chunk, std::fread(chunk, 1, sizeof chunk, file));
    size_t mark = piece.find('\x1A');
    more = scan.feed(piece.substr(0, mark), piece.empty() || mark != std::string_view::npos);
  }
  std::fclose(file);
  return scan.utf8() ? TextEncoding::Utf8 : TextEncoding::Cp932;
}

int32_t parameter_code_of(char32_t point) {
  int32_t code = cp932::encode_code_point(point);
  if (code >= 0) return code;
  for (const JisSign& sign : kJisSigns) {
    if (sign.point == point) return sign.code;
  }
  return -1;
}
