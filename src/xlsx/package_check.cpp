#include "xlsx/package_check.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string_view>
#include <vector>

namespace {

constexpr uint32_t kEndSignature = 0x06054b50;
constexpr uint32_t kEntrySignature = 0x02014b50;
constexpr uint32_t kLocalSignature = 0x04034b50;
constexpr size_t kEndSize = 22;
constexpr size_t kEntrySize = 46;
constexpr size_t kLocalSize = 30;
constexpr size_t kLongestComment = 0xFFFF;
constexpr uint16_t kStored = 0;
constexpr uint16_t kDeflated = 8;
constexpr uint16_t kDataDescriptor = 0x0008;  // sizes and CRC after the data
constexpr size_t kChunk = 1 << 16;            // bytes read or inflated at a time

uint16_t u16(std::string_view bytes, size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8);
}

uint32_t u32(std::string_view bytes, size_t at) {
  return u16(bytes, at) | static_cast<uint32_t>(u16(bytes, at + 2)) << 16;
}

// A part as the central directory names it.
struct Entry {
  std::string name;
  uint16_t method;
  uint32_t crc;
  uint32_t packedSize;
  uint32_t size;
  uint32_t localOffset;
};

// The elements of an XML text, read as they come: every tag closed, every
// end tag the close of the element open last, nothing open at the end. The
// library's XML has a declaration, elements, attributes in quotes and
// escaped text, no comments or CDATA.
class XmlNesting {
 public:
  void add(std::string_view piece) {
    for (size_t at = 0; at < piece.size() && !broken_;) {
      // Text and attribute values are passed over to the byte that ends them.
      if (state_ == State::Text || state_ == State::Quoted) {
        size_t end = piece.find(state_ == State::Text ? '<' : quote_, at);
        if (state_ == State::Quoted && attribute_ == "r") value_.append(piece.substr(at, end - at));
        if (end == std::string_view::npos) return;
        at = end;
      }
      take(piece[at++]);
    }
  }
  bool whole() const { return !broken_ && state_ == State::Text && open_.empty() && rootSeen_; }

 private:
  enum class State { Text, Opened, Name, Attributes, Quoted, Declaration };

  void take(char byte) {
    switch (state_) {
      case State::Text:
        if (byte == '<') begin_tag();
        return;
      case State::Opened: opened(byte); return;
      case State::Name: name(byte); return;
      case State::Attributes: attributes(byte); return;
      case State::Quoted: quoted(byte); return;
      case State::Declaration:
        if (byte == '>' && last_ == '?') state_ = State::Text;
        last_ = byte;
        return;
    }
  }
  void break_on(bool fault) { broken_ = broken_ || fault; }
  void begin_tag() {
    state_ = State::Opened;
    name_.clear();
    closing_ = false;
    last_ = 0;
  }
  void opened(char byte) {
    if (byte == '?' && !rootSeen_) {
      state_ = State::Declaration;
    } else if (byte == '/') {
      closing_ = true;
      state_ = State::Name;
    } else {
      break_on(!is_name_byte(byte));
      name_ += byte;
      state_ = State::Name;
    }
  }
  void name(char byte) {
    if (is_name_byte(byte)) {
      name_ += byte;
      return;
    }
    break_on(name_.empty() || byte == '<');
    state_ = State::Attributes;
    attributes(byte);
  }
  // Between a tag's name and its end: name="value" pairs, blanks between.
  void attributes(char byte) {
    if (byte == '"' || byte == '\'') {
      break_on(last_ != '=');
      quote_ = byte;
      value_.clear();
      state_ = State::Quoted;
    } else if (byte == '>') {
      end_tag(last_ == '/');
    } else if (byte == ' ' || byte == '\n' || byte == '\t' || byte == '\r') {
      attribute_.clear();
    } else {
      // After a value, a blank, "/>" or ">" must follow.
      break_on(byte == '<' || closing_ || (byte != '/' && (last_ == '"' || last_ == '\'')));
      if (byte != '=' && byte != '/') attribute_ += byte;
    }
    last_ = byte;
  }
  void quoted(char byte) {
    if (byte != quote_) return;  // add() takes the value's bytes
    state_ = State::Attributes;
    last_ = byte;
    if (attribute_ == "r") place(value_);
  }
  // In a worksheet, rows come in ascending order and each cell ("A12")
  // lies in the row it stands in: a piece of the rows lost in the middle
  // shows there.
  void place(const std::string& reference) {
    if (name_ == "row") {
      long row = std::strtol(reference.c_str(), nullptr, 10);
      break_on(row <= lastRow_);
      lastRow_ = row;
      row_ = reference;
    } else if (name_ == "c") {
      size_t digits = reference.find_first_of("0123456789");
      break_on(digits == std::string::npos || reference.compare(digits, std::string::npos, row_) != 0);
    }
  }
  void end_tag(bool empty) {
    state_ = State::Text;
    if (closing_) {
      break_on(open_.empty() || open_.back() != name_);
      if (!open_.empty()) open_.pop_back();
    } else if (!empty) {
      break_on(rootSeen_ && open_.empty());  // a second root
      open_.push_back(name_);
    }
    rootSeen_ = true;
  }
  static bool is_name_byte(char byte) {
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
           byte == ':' || byte == '_' || byte == '-' || byte == '.';
  }

  State state_ = State::Text;
  std::vector<std::string> open_;
  std::string name_;
  std::string attribute_, value_;  // the attribute being read and its value
  std::string row_;                // the number of the row open last
  long lastRow_ = 0;
  char quote_ = 0;
  char last_ = 0;
  bool closing_ = false;
  bool rootSeen_ = false;
  bool broken_ = false;
};

// What a part's data hold, taken as they are read: their CRC-32 and size,
// and, for XML, how its elements nest.
struct PartDigest {
  explicit PartDigest(bool isXml) : xml(isXml) {}
  uLong crc = crc32(0, nullptr, 0);
  uint64_t size = 0;
  bool xml;
  XmlNesting nesting;

  void add(const unsigned char* data, size_t length) {
    crc = crc32(crc, data, static_cast<uInt>(length));
    size += length;
    if (xml) nesting.add(std::string_view(reinterpret_cast<const char*>(data), length));
  }
};

class PackageReader {
 public:
  explicit PackageReader(int fd) : fd_(fd) {}
  bool check(int sheetCount);

 private:
  bool read_at(uint64_t offset, size_t length, std::string& bytes) const;
  bool find_directory(uint64_t& start, uint64_t& length, uint16_t& count);
  bool read_entries(uint64_t start, uint64_t length, uint16_t count);
  bool check_part(const Entry& entry, uint64_t directoryStart) const;
  bool read_stored(const Entry& entry, uint64_t dataStart, PartDigest& digest) const;
  bool read_deflated(const Entry& entry, uint64_t dataStart, PartDigest& digest) const;
  bool check_data(const Entry& entry, uint64_t dataStart) const;

  int fd_;
  uint64_t fileSize_ = 0;
  std::vector<Entry> entries_;
};

bool PackageReader::read_at(uint64_t offset, size_t length, std::string& bytes) const {
  bytes.resize(length);
  size_t done = 0;
  while (done < length) {
    ssize_t got = ::pread(fd_, bytes.data() + done, length - done, static_cast<off_t>(offset + done));
    if (got <= 0) return false;
    done += static_cast<size_t>(got);
  }
  return true;
}

// The end record: the last one in the file's tail whose comment reaches
// exactly to the end, with the directory just before it.
bool PackageReader::find_directory(uint64_t& start, uint64_t& length, uint16_t& count) {
  struct stat info;
  if (::fstat(fd_, &info) != 0 || info.st_size < static_cast<off_t>(kEndSize)) return false;
  fileSize_ = static_cast<uint64_t>(info.st_size);
  size_t tailLength = static_cast<size_t>(std::min<uint64_t>(fileSize_, kEndSize + kLongestComment));
  std::string tail;
  if (!read_at(fileSize_ - tailLength, tailLength, tail)) return false;
  for (size_t at = tailLength - kEndSize + 1; at-- > 0;) {
    if (u32(tail, at) != kEndSignature || at + kEndSize + u16(tail, at + 20) != tailLength) continue;
    uint64_t endAt = fileSize_ - tailLength + at;
    count = u16(tail, at + 10);
    length = u32(tail, at + 12);
    start = u32(tail, at + 16);
    return u16(tail, at + 4) == 0 && u16(tail, at + 6) == 0 && u16(tail, at + 8) == count && start + length == endAt;
  }
  return false;
}

bool PackageReader::read_entries(uint64_t start, uint64_t length, uint16_t count) {
  std::string directory;
  if (!read_at(start, static_cast<size_t>(length), directory)) return false;
  size_t at = 0;
  for (uint16_t i = 0; i < count; ++i) {
    if (at + kEntrySize > directory.size() || u32(directory, at) != kEntrySignature) return false;
    size_t nameLength = u16(directory, at + 28);
    size_t next = at + kEntrySize + nameLength + u16(directory, at + 30) + u16(directory, at + 32);
    if (next > directory.size()) return false;
    entries_.push_back({directory.substr(at + kEntrySize, nameLength), u16(directory, at + 10), u32(directory, at + 16),
                        u32(directory, at + 20), u32(directory, at + 24), u32(directory, at + 42)});
    at = next;
  }
  return at == directory.size();
}

bool is_xml_part(std::string_view name) {
  return name.size() > 4 && (name.substr(name.size() - 4) == ".xml" || name.substr(name.size() - 5) == ".rels");
}

bool PackageReader::read_stored(const Entry& entry, uint64_t dataStart, PartDigest& digest) const {
  std::string chunk;
  for (uint64_t offset = 0; offset < entry.packedSize;) {
    size_t want = static_cast<size_t>(std::min<uint64_t>(entry.packedSize - offset, kChunk));
    if (!read_at(dataStart + offset, want, chunk)) return false;
    digest.add(reinterpret_cast<const unsigned char*>(chunk.data()), want);
    offset += want;
  }
  return true;
}

// True when the deflated data end exactly where the entry says they do.
bool PackageReader::read_deflated(const Entry& entry, uint64_t dataStart, PartDigest& digest) const {
  z_stream stream{};
  if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return false;
  std::string chunk;
  std::vector<unsigned char> plain(kChunk);
  int result = Z_OK;
  uint64_t offset = 0;
  while (result == Z_OK && offset < entry.packedSize) {
    size_t want = static_cast<size_t>(std::min<uint64_t>(entry.packedSize - offset, kChunk));
    if (!read_at(dataStart + offset, want, chunk)) break;
    offset += want;
    stream.next_in = reinterpret_cast<Bytef*>(chunk.data());
    stream.avail_in = static_cast<uInt>(want);
    do {
      stream.next_out = plain.data();
      stream.avail_out = static_cast<uInt>(plain.size());
      result = inflate(&stream, Z_NO_FLUSH);
      digest.add(plain.data(), plain.size() - stream.avail_out);
    } while (result == Z_OK && (stream.avail_in > 0 || stream.avail_out == 0));
  }
  bool ended = result == Z_STREAM_END && stream.avail_in == 0 && offset == entry.packedSize;
  inflateEnd(&stream);
  return ended;
}

// The part's data as the directory gives them, and, for XML, its root
// element closed.
bool PackageReader::check_data(const Entry& entry, uint64_t dataStart) const {
  PartDigest digest(is_xml_part(entry.name));
  bool read = entry.method == kStored ? read_stored(entry, dataStart, digest) : read_deflated(entry, dataStart, digest);
  if (!read || digest.crc != entry.crc || digest.size != entry.size) return false;
  return !digest.xml || digest.nesting.whole();
}

// The local header agrees with the entry, and the data end before the
// directory begins.
bool PackageReader::check_part(const Entry& entry, uint64_t directoryStart) const {
  std::string local;
  if (entry.method != kStored && entry.method != kDeflated) return false;
  if (!read_at(entry.localOffset, kLocalSize, local) || u32(local, 0) != kLocalSignature) return false;
  uint16_t flags = u16(local, 6);
  uint64_t dataStart = entry.localOffset + kLocalSize + u16(local, 26) + u16(local, 28);
  std::string name;
  if (!read_at(entry.localOffset + kLocalSize, u16(local, 26), name) || name != entry.name) return false;
  if (u16(local, 8) != entry.method || dataStart + entry.packedSize > directoryStart) return false;
  bool sizesHere = (flags & kDataDescriptor) == 0;
  if (sizesHere && (u32(local, 14) != entry.crc || u32(local, 18) != entry.packedSize || u32(local, 22) != entry.size))
    return false;
  return check_data(entry, dataStart);
}

bool PackageReader::check(int sheetCount) {
  uint64_t start = 0, length = 0;
  uint16_t count = 0;
  if (!find_directory(start, length, count) || !read_entries(start, length, count)) return false;
  std::set<std::string> names;
  for (const Entry& entry : entries_) {
    if (!names.insert(entry.name).second || !check_part(entry, start)) return false;
  }
  std::vector<std::string> needed = {"[Content_Types].xml", "xl/workbook.xml", "xl/styles.xml"};
  for (int sheet = 1; sheet <= sheetCount; ++sheet)
    needed.push_back("xl/worksheets/sheet" + std::to_string(sheet) + ".xml");
  return std::all_of(needed.begin(), needed.end(), [&](const std::string& name) { return names.count(name) > 0; });
}

}  // namespace

bool package_is_whole(const std::string& path, int sheetCount) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool whole = PackageReader(fd).check(sheetCount);
  ::close(fd);
  return whole;
}
