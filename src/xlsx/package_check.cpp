/*
 * Decides whether a ZIP package is complete and answers only yes or no, stopping at the first
 * disagreement. The end record leads to the central directory, whose entries are loaded before a
 * part is looked at. Each entry is then compared with its local header, and its data are streamed
 * in chunks through a PartDigest, which gathers CRC, size and XML nesting without holding the
 * whole part in memory. The order is fixed: find_directory sets the file size and yields the
 * directory's start, which read_entries needs and which also bounds the data of the parts.
 */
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

#include "xlsx/xml_nesting.h"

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

// Little-endian: the bytes 50 4B give 0x4B50. The casts keep bytes of 0x80 and more from turning
// negative. Nothing is range-checked here, so the caller must know that at + 1 lies inside bytes.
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

// What a part's data hold, taken as they are read: their CRC-32 and size,
// and, for XML, how its elements nest.
struct PartDigest {
  explicit PartDigest(bool isXml) : xml(isXml) {}
  // Called with a null buffer, crc32 returns the start value zlib wants for a running checksum.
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

// Good for one check: entries_ is filled and never cleared. The descriptor is borrowed and stays
// the caller's to close.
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

// pread may deliver less than asked, so the loop goes on until length bytes are there. End of file
// counts as failure just as an error does, which is how a range past the end of the file is
// caught.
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
  // At most 22 + 65535 = 65557 bytes: the end record with the longest comment its 16-bit length
  // can state.
  size_t tailLength = static_cast<size_t>(std::min<uint64_t>(fileSize_, kEndSize + kLongestComment));
  std::string tail;
  if (!read_at(fileSize_ - tailLength, tailLength, tail)) return false;
  // Runs backwards from the last place a whole end record fits. The + 1 makes up for the decrement
  // in the condition, so that place is tested first and offset 0 is tested too.
  for (size_t at = tailLength - kEndSize + 1; at-- > 0;) {
    // A signature that merely occurs inside the comment is passed over unless the length behind it
    // also reaches the end exactly.
    if (u32(tail, at) != kEndSignature || at + kEndSize + u16(tail, at + 20) != tailLength) continue;
    uint64_t endAt = fileSize_ - tailLength + at;
    count = u16(tail, at + 10);
    length = u32(tail, at + 12);
    start = u32(tail, at + 16);
    // Both disk numbers must be 0 and the two entry counts equal, so an archive split over several
    // volumes is refused. The sum is taken in 64 bits and cannot wrap.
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
    // Name, extra field and comment follow the 46 fixed bytes, so the step to the next entry
    // varies; it is checked against the directory's size before the name is taken.
    size_t next = at + kEntrySize + nameLength + u16(directory, at + 30) + u16(directory, at + 32);
    if (next > directory.size()) return false;
    entries_.push_back({directory.substr(at + kEntrySize, nameLength), u16(directory, at + 10), u32(directory, at + 16),
                        u32(directory, at + 20), u32(directory, at + 24), u32(directory, at + 42)});
    at = next;
  }
  // Bytes left over mean that the entry count and the directory length contradict each other.
  return at == directory.size();
}

bool is_xml_part(std::string_view name) {
  // More than 4 characters means at least 5, so size() - 5 cannot wrap.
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
  // Negative window bits select raw deflate data, without the zlib header and trailer, as ZIP
  // holds them.
  if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return false;
  std::string chunk;
  std::vector<unsigned char> plain(kChunk);
  int result = Z_OK;
  uint64_t offset = 0;
  while (result == Z_OK && offset < entry.packedSize) {
    size_t want = static_cast<size_t>(std::min<uint64_t>(entry.packedSize - offset, kChunk));
    // Leaves by break rather than return so that inflateEnd still frees the stream; result is
    // still Z_OK then, which makes ended false.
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
  // The stream must finish on the last packed byte: data cut short never reach Z_STREAM_END, and
  // surplus bytes show up in avail_in or in offset.
  bool ended = result == Z_STREAM_END && stream.avail_in == 0 && offset == entry.packedSize;
  inflateEnd(&stream);
  return ended;
}

// The part's data as the directory gives them, and, for XML, its root
// element closed.
bool PackageReader::check_data(const Entry& entry, uint64_t dataStart) const {
  PartDigest digest(is_xml_part(entry.name));
  // check_part lets only two methods through, so whatever is not stored is deflated.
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
  // The local header's own name and extra lengths count here, since its extra field may differ
  // from the directory's. With a 13-byte name and no extra field the data start 43 bytes after
  // localOffset.
  uint64_t dataStart = entry.localOffset + kLocalSize + u16(local, 26) + u16(local, 28);
  std::string name;
  if (!read_at(entry.localOffset + kLocalSize, u16(local, 26), name) || name != entry.name) return false;
  if (u16(local, 8) != entry.method || dataStart + entry.packedSize > directoryStart) return false;
  // With the descriptor flag set, the CRC and sizes come after the data, so the local fields are
  // not compared; check_data still holds the data to the directory's values.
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
    // A name that occurs twice fails the package.
    if (!names.insert(entry.name).second || !check_part(entry, start)) return false;
  }
  std::vector<std::string> needed = {"[Content_Types].xml", "xl/workbook.xml", "xl/styles.xml"};
  for (int sheet = 1; sheet <= sheetCount; ++sheet)
    needed.push_back("xl/worksheets/sheet" + std::to_string(sheet) + ".xml");
  // Further parts are allowed, though they had to pass check_part as well; a sheetCount of 0 asks
  // for no worksheet.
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
