#include "definition/input_format.h"

#include <charconv>
#include <string>
#include <string_view>

#include "definition/letters.h"
#include "definition/setting_place.h"
#include "definition/value_scan.h"
#include "platform/ascii.h"
#include "platform/console.h"
#include "platform/iconv_names.h"

namespace {

struct RecordFormatName {
  std::string_view name;
  RecordFormat format;
};

constexpr RecordFormatName kRecordFormats[] = {
    {"F", RecordFormat::Fixed},
    {"FB", RecordFormat::Fixed},  // blocking leaves nothing in a binary transfer
    {"V", RecordFormat::Variable},
    {"VB", RecordFormat::VariableBlocked},
    {"L", RecordFormat::Lines},
};

// The host code pages of mixed Japanese EBCDIC that E and J fields may be
// written in: the names the message lists, in any case. Other iconv names
// (UTF-8, UTF-16, "//IGNORE" suffixes) are no host code page.
constexpr std::string_view kHostCodePages[] = {"IBM-930", "IBM-939", "IBM-1390", "IBM-1399"};

bool is_host_code_page(std::string_view name) {
  for (std::string_view known : kHostCodePages)
    if (equal_ignoring_case(known, name)) return true;
  return false;
}

// The words of a FRAME value, read into frame; false at the first word
// that cannot stand there, which is then named by faulty.
class FrameWords {
 public:
  explicit FrameWords(const char* value) : scanner_(value) {}

  bool read(RecordFrame& frame, std::string& faulty) {
    std::string word;
    int words = 0;
    while (next(word)) {
      ++words;
      faulty = word;
      if (word == "RDW" ? !read_rdw(frame, faulty) : !read_count(word, frame)) return false;
    }
    faulty.clear();
    return words > 0;
  }

 private:
  // The next word in upper case; false at the end or at a comment.
  bool next(std::string& word) {
    std::string_view typed;
    if (comment_ || !scanner_.read_word(typed)) return false;
    comment_ = typed[0] == ';';
    if (comment_) return false;
    word.assign(typed);
    for (char& letter : word) letter = to_upper_ascii(letter);
    return true;
  }

  // LE, DATA or both after RDW.
  bool read_rdw(RecordFrame& frame, std::string& faulty) {
    std::string word;
    int qualities = 0;
    for (ValueScanner at = scanner_; next(word); at = scanner_) {
      bool* quality = word == "LE" ? &frame.littleEndian : word == "DATA" ? &frame.lengthOfData : nullptr;
      if (quality == nullptr) {
        scanner_ = at;  // the word is the next setting's
        break;
      }
      faulty = word;
      if (*quality) return false;  // given twice
      *quality = true;
      ++qualities;
    }
    return qualities > 0;
  }

  // HEADER, TRAILER, BEFORE or AFTER and its number of bytes.
  bool read_count(const std::string& name, RecordFrame& frame) {
    int32_t* count = name == "HEADER"    ? &frame.header
                     : name == "TRAILER" ? &frame.trailer
                     : name == "BEFORE"  ? &frame.before
                     : name == "AFTER"   ? &frame.after
                                         : nullptr;
    if (count == nullptr || given_.find(name) != std::string::npos) return false;
    given_ += name + " ";
    std::string word;
    if (!next(word)) return false;
    int64_t bytes = 0;
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), bytes);
    if (error != std::errc() || end != word.data() + word.size() || bytes < 0 || bytes > RecordFrame::kMaxBytes)
      return false;
    *count = static_cast<int32_t>(bytes);
    return true;
  }

  ValueScanner scanner_;
  bool comment_ = false;  // the rest of the value is a comment
  std::string given_;     // the counts given so far, each once
};

}  // namespace

int parse_frame(const char* value, const char* fileName, int fileLineNumber, ConversionDefinition& definition) {
  RecordFrame frame;
  std::string faulty;
  if (FrameWords(value).read(frame, faulty)) {
    definition.frame = frame;
    return 0;
  }
  say_setting_place(fileName, fileLineNumber);
  if (faulty.empty()) {
    SAY("FRAMEの値に誤りがあります  (RDW LE, RDW DATA, HEADER n, TRAILER n, BEFORE n, AFTER n; n は 0 ～ 65535)\n");
  } else {
    SAY("FRAMEの値に誤りがあります [ %s ]  (RDW LE, RDW DATA, HEADER n, TRAILER n, BEFORE n, AFTER n; n は 0 ～ "
        "65535)\n",
        faulty.c_str());
  }
  return -1;
}

int parse_recfm(const char* value, const char* fileName, int fileLineNumber, ConversionDefinition& definition) {
  std::string_view word;
  ValueScanner scanner(value);
  if (scanner.read_word(word)) {
    std::string upper(word);
    for (char& letter : upper) letter = to_upper_ascii(letter);
    for (const RecordFormatName& known : kRecordFormats) {
      if (known.name != upper) continue;
      definition.recordFormat = known.format;
      return 0;
    }
  }
  say_setting_place(fileName, fileLineNumber);
  SAY("RECFMの値に誤りがあります  (F, V, VB, L)\n");
  return -1;
}

int parse_codepage(const char* value, const char* fileName, int fileLineNumber, ConversionDefinition& definition) {
  std::string_view word;
  ValueScanner scanner(value);
  if (scanner.read_word(word) && is_host_code_page(word) && iconv_converts_to_cp932(std::string(word))) {
    definition.codePage = word;
    return 0;
  }
  std::string latin = latin_ebcdic_name(word);
  if (!latin.empty() && iconv_converts_to_cp932(latin)) {
    definition.codePage = latin;
    return 0;
  }
  say_setting_place(fileName, fileLineNumber);
  SAY("CODEPAGEの値に誤りがあります  (IBM-930, IBM-939, IBM-1390, IBM-1399)\n");
  return -1;
}
