#include "convert/host_code_page.h"

#include <iconv.h>

#include <algorithm>
#include <cstring>

#include "convert/field_value.h"
#include "convert/geta_mark.h"
#include "platform/cp932.h"
#include "platform/iconv_names.h"

namespace {

constexpr uint8_t kHostSubstitute = 0x3F;  // EBCDIC SUB, the one code that may give 0x1A
constexpr uint16_t kAsciiSubstitute = 0x1A;
constexpr uint16_t kIdeographicSpace = 0x8140;
// Both bytes of a double-byte code lie here (40 40 is the double-byte blank).
constexpr int kFirstPairByte = 0x40;
constexpr int kLastPairByte = 0xFE;

// One iconv descriptor from the code page to CP932 (or another code),
// closed when done.
class HostConverter {
 public:
  explicit HostConverter(const std::string& name, const char* to = "CP932") : cd_(iconv_open(to, name.c_str())) {}
  ~HostConverter() {
    if (is_open()) iconv_close(cd_);
  }
  HostConverter(const HostConverter&) = delete;
  HostConverter& operator=(const HostConverter&) = delete;
  bool is_open() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // The text these host bytes convert to, or "" when iconv refuses them.
  std::string text_of(const char* bytes, size_t length) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(bytes);
    char out[8];
    char* outAt = out;
    size_t inLeft = length;
    size_t outLeft = sizeof out;
    if (iconv(cd_, &in, &inLeft, &outAt, &outLeft) == static_cast<size_t>(-1) || inLeft != 0) return {};
    return std::string(out, static_cast<size_t>(outAt - out));
  }

  // The CP932 code of the one character that these host bytes hold, from
  // the initial shift state; kNoCp932 when iconv refuses them or gives
  // anything but one character.
  uint16_t code_of(const char* bytes, size_t length) {
    std::string out = text_of(bytes, length);
    size_t produced = out.size();
    if (produced == 0) return kNoCp932;
    auto lead = static_cast<unsigned char>(out[0]);
    if (produced == 1 && !cp932::is_lead_byte(lead)) return lead;
    if (produced == 2 && cp932::is_lead_byte(lead)) return static_cast<uint16_t>(lead << 8 | static_cast<unsigned char>(out[1]));
    return kNoCp932;
  }

 private:
  iconv_t cd_;
};

// SUB (0x1A) is what IBM-1390 and IBM-1399 give for codes they leave
// unassigned: only the host's own SUB code may give it.
uint16_t single_code(HostConverter& converter, int byte, bool singleByte) {
  if (!singleByte && (byte == kShiftOut || byte == kShiftIn)) return kNoCp932;  // never looked up
  char host = static_cast<char>(byte);
  uint16_t code = converter.code_of(&host, 1);
  if (code == 0) return ' ';
  if (code == kAsciiSubstitute && byte != kHostSubstitute) return kNoCp932;
  return code;
}

uint16_t pair_code(HostConverter& converter, int first, int second) {
  if (first == 0 && second == 0) return kIdeographicSpace;  // low-values padding
  if (first < kFirstPairByte || first > kLastPairByte || second < kFirstPairByte || second > kLastPairByte)
    return kNoCp932;
  const char run[] = {static_cast<char>(kShiftOut), static_cast<char>(first), static_cast<char>(second)};
  uint16_t code = converter.code_of(run, sizeof run);
  return code == kAsciiSubstitute || code < 0x100 ? kNoCp932 : code;
}

bool is_shift(unsigned char byte) { return byte == kShiftOut || byte == kShiftIn; }

// Appends one CP932 code (〓 for kNoCp932) if it fits before the NUL.
bool put_code(uint16_t code, char* out, int& length, int capacity, int& unmapped) {
  if (code == kNoCp932) {
    code = kGetaCode;
    ++unmapped;
  }
  int size = code < 0x100 ? 1 : 2;
  if (length + size > capacity - 1) return false;
  if (size == 2) out[length++] = static_cast<char>(code >> 8);
  out[length++] = static_cast<char>(code & 0xFF);
  return true;
}

// The UTF-8 text of every code of a single-byte page; false when iconv
// cannot convert the page to UTF-8.
bool load_single_utf8(const std::string& name, HostCodePage& page) {
  HostConverter converter(name, "UTF-8");
  if (!converter.is_open()) return false;
  for (int byte = 0; byte < 256; ++byte) {
    char host = static_cast<char>(byte);
    std::string text = converter.text_of(&host, 1);
    page.singleUtf8[static_cast<size_t>(byte)] = text == std::string(1, '\0') ? " " : text;
  }
  return true;
}

}  // namespace

bool load_host_code_page(const std::string& name, HostCodePage& page) {
  page = HostCodePage{};
  HostConverter converter(name);
  if (!converter.is_open()) return false;
  page.name = name;
  page.singleByte = !latin_ebcdic_name(name).empty();
  for (int byte = 0; byte < 256; ++byte)
    page.single[static_cast<size_t>(byte)] = single_code(converter, byte, page.singleByte);
  if (page.singleByte) {
    if (load_single_utf8(name, page)) return true;
    page = HostCodePage{};
    return false;
  }
  page.pairs.assign(256 * 256, kNoCp932);
  page.pairs[0] = kIdeographicSpace;
  for (int first = kFirstPairByte; first <= kLastPairByte; ++first) {
    for (int second = kFirstPairByte; second <= kLastPairByte; ++second)
      page.pairs[static_cast<size_t>(first * 256 + second)] = pair_code(converter, first, second);
  }
  return true;
}

int host_to_cp932(const HostCodePage& page, bool pureDbcs, char* buffer, int length, int capacity, int& unmapped) {
  length = std::max(length, 0);
  capacity = std::clamp(capacity, 1, static_cast<int>(kFieldBufferSize));
  char out[kFieldBufferSize];
  const auto* in = reinterpret_cast<const unsigned char*>(buffer);
  bool inRun = pureDbcs && !page.singleByte;
  int written = 0;
  bool fits = true;
  for (int at = 0; at < length && fits;) {
    if (page.singleByte) {
      fits = put_code(page.single[in[at++]], out, written, capacity, unmapped);
    } else if (!pureDbcs && is_shift(in[at])) {
      inRun = in[at++] == kShiftOut;
    } else if (!inRun) {
      fits = put_code(page.single[in[at++]], out, written, capacity, unmapped);
    } else if (at + 1 == length) {
      break;  // half a character where the field ends: the run ends there
    } else if (!pureDbcs && is_shift(in[at + 1])) {
      fits = put_code(kNoCp932, out, written, capacity, unmapped);  // half a character before SI
      ++at;
    } else {
      fits = put_code(page.pairs[in[at] * 256u + in[at + 1]], out, written, capacity, unmapped);
      at += 2;
    }
  }
  std::memcpy(buffer, out, static_cast<size_t>(written));
  buffer[written] = '\0';
  return written;
}

int host_to_utf8(const HostCodePage& page, const unsigned char* bytes, int length, char* out, int capacity) {
  static constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD
  int written = 0;
  for (int at = 0; at < length; ++at) {
    const std::string& text = page.singleUtf8[bytes[at]];
    const char* from = text.empty() ? kReplacement : text.c_str();
    size_t size = text.empty() ? 3 : text.size();
    if (written + static_cast<int>(size) > capacity - 1) break;
    std::memcpy(out + written, from, size);
    written += static_cast<int>(size);
  }
  out[written] = '\0';
  return written;
}
