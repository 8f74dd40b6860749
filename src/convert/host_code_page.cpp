#include "convert/host_code_page.h"

#include <iconv.h>

#include <algorithm>
#include <cstring>

#include "convert/field_value.h"
#include "convert/geta_mark.h"
#include "platform/cp932.h"

namespace {

constexpr uint8_t kHostSubstitute = 0x3F;  // EBCDIC SUB, the one code that may give 0x1A
constexpr uint16_t kAsciiSubstitute = 0x1A;
constexpr uint16_t kIdeographicSpace = 0x8140;
// Both bytes of a double-byte code lie here (40 40 is the double-byte blank).
constexpr int kFirstPairByte = 0x40;
constexpr int kLastPairByte = 0xFE;

// One iconv descriptor from the code page to CP932, closed when done.
class Cp932Converter {
 public:
  explicit Cp932Converter(const std::string& name) : cd_(iconv_open("CP932", name.c_str())) {}
  ~Cp932Converter() {
    if (is_open()) iconv_close(cd_);
  }
  Cp932Converter(const Cp932Converter&) = delete;
  Cp932Converter& operator=(const Cp932Converter&) = delete;
  bool is_open() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // The CP932 code of the one character that these host bytes hold, from
  // the initial shift state; kNoCp932 when iconv refuses them or gives
  // anything but one character.
  uint16_t code_of(const char* bytes, size_t length) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(bytes);
    char out[8];
    char* outAt = out;
    size_t inLeft = length;
    size_t outLeft = sizeof out;
    if (iconv(cd_, &in, &inLeft, &outAt, &outLeft) == static_cast<size_t>(-1) || inLeft != 0) return kNoCp932;
    auto produced = static_cast<size_t>(outAt - out);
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
uint16_t single_code(Cp932Converter& converter, int byte) {
  if (byte == kShiftOut || byte == kShiftIn) return kNoCp932;  // never looked up
  char host = static_cast<char>(byte);
  uint16_t code = converter.code_of(&host, 1);
  if (code == 0) return ' ';
  if (code == kAsciiSubstitute && byte != kHostSubstitute) return kNoCp932;
  return code;
}

uint16_t pair_code(Cp932Converter& converter, int first, int second) {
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

}  // namespace

bool load_host_code_page(const std::string& name, HostCodePage& page) {
  page = HostCodePage{};
  Cp932Converter converter(name);
  if (!converter.is_open()) return false;
  page.name = name;
  for (int byte = 0; byte < 256; ++byte) page.single[static_cast<size_t>(byte)] = single_code(converter, byte);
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
  bool inRun = pureDbcs;
  int written = 0;
  bool fits = true;
  for (int at = 0; at < length && fits;) {
    if (!pureDbcs && is_shift(in[at])) {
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
