/*
 * Reports the keys that no record matched, working from flags that are indexed like the
 * definition's rule lists. The flags start out false and are set through mark during the run;
 * afterwards say_unmatched_keys gathers the entries still false, sorts them by definition line and
 * prints one hint for each. For a quoted key on host data, the hint also shows the key translated
 * byte by byte to EBCDIC, found by searching the code table backwards.
 */
#include "run/key_use.h"

#include <algorithm>
#include <string>

#include "convert/ebcdic_table.h"
#include "platform/console.h"

namespace {

// The EBCDIC byte of one JIS8 byte: the first code the table maps to it.
bool kana_ebcdic(unsigned char jis8, unsigned char& ebcdic) {
  if (jis8 == ' ') {
    ebcdic = 0x40;
    return true;
  }
  for (int code = 0; code < 256; ++code) {
    // A zero byte matches nothing, so a table entry of 0 is never taken as its code.
    if (jis8 != 0 && EbcdicTable[static_cast<size_t>(code)] == jis8) {
      ebcdic = static_cast<unsigned char>(code);
      return true;
    }
  }
  return false;
}

// The lowest matching code wins. Shift-out and shift-in are passed over because they switch
// between single-byte and double-byte text and stand for no character.
bool host_ebcdic(const HostCodePage& page, unsigned char cp932, unsigned char& ebcdic) {
  for (int code = 0; code < 256; ++code) {
    if (code != kShiftOut && code != kShiftIn && page.single[static_cast<size_t>(code)] == cp932) {
      ebcdic = static_cast<unsigned char>(code);
      return true;
    }
  }
  return false;
}

// Borrows the key from the definition, which must outlive the list.
struct Unmatched {
  int32_t line;
  const char* keyword;
  const KeyString* key;
};

std::string hexadecimal(const std::vector<unsigned char>& bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (unsigned char byte : bytes) {
    // High half first: byte 0xC1 gives "C1".
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0x0F];
  }
  return text;
}

// Host data: records that are no text lines, with fields in EBCDIC (E, J,
// Z, P, R, M, T, Y) or IBM floats (H) in the ruler; only then is a key written
// as text likely meant in EBCDIC.
bool holds_host_data(const ConversionDefinition& definition) {
  if (definition.recordFormat == RecordFormat::Lines || definition.layoutCount == 0) return false;
  // Only the first layout decides; fields of later layouts are not looked at.
  const FieldLayout& main = definition.layouts[0];
  for (int i = 0; i < main.fieldCount; ++i) {
    char letter = main.fields[static_cast<size_t>(i)].typeLetter;
    if (letter == 'E' || letter == 'J' || letter == 'Z' || letter == 'P' || letter == 'R' ||
        is_signed_zoned_type(letter) || letter == 'H')
      return true;
  }
  return false;
}

void say_unmatched(const Unmatched& key, bool hostData, const char* fileName, const HostCodePage* codePage) {
  std::vector<unsigned char> ebcdic;
  // The translation is tried last, and if one byte has no EBCDIC form the plain hint is printed
  // instead of a partial key.
  if (hostData && key.key->quoted && key_in_ebcdic(*key.key, codePage, ebcdic)) {
    SAY("ヒント：%s(%5d):%s のキーに合うレコードはありませんでした。EBCDIC のデータなら x\"%s\" と書きます\n", fileName,
        key.line, key.keyword, hexadecimal(ebcdic).c_str());
  } else {
    SAY("ヒント：%s(%5d):%s のキーに合うレコードはありませんでした\n", fileName, key.line, key.keyword);
  }
}

}  // namespace

// The open count adds up the four list sizes, so it must stay declared after them: members are
// initialized in declaration order.
KeyUse::KeyUse(const ConversionDefinition& definition)
    : line2(definition.line2Rules.size()),
      head2(definition.head2Items.size()),
      newPage(definition.pageResetRules.size()),
      include(definition.includeRules.size()),
      open(line2.size() + head2.size() + newPage.size() + include.size()) {}

// On false, bytes keeps what was translated before the failing byte. An empty key gives true and
// no bytes.
bool key_in_ebcdic(const KeyString& key, const HostCodePage* codePage, std::vector<unsigned char>& bytes) {
  bytes.clear();
  for (int i = 0; i < key.keyLength; ++i) {
    unsigned char byte = key.key[static_cast<size_t>(i)];
    unsigned char ebcdic = 0;
    if (!(codePage ? host_ebcdic(*codePage, byte, ebcdic) : kana_ebcdic(byte, ebcdic))) return false;
    bytes.push_back(ebcdic);
  }
  return true;
}

int say_unmatched_keys(const ConversionDefinition& definition, const KeyUse& use, const char* fileName,
                       const HostCodePage* codePage) {
  std::vector<Unmatched> keys;
  // The flags index the definition's lists directly, so use must have been built from this same
  // definition.
  for (size_t i = 0; i < use.line2.size(); ++i)
    if (!use.line2[i])
      keys.push_back({definition.line2Rules[i].definitionLine, "LINE2", &definition.line2Rules[i].key});
  for (size_t i = 0; i < use.head2.size(); ++i)
    if (!use.head2[i])
      keys.push_back({definition.head2Items[i].definitionLine, "HEAD2", &definition.head2Items[i].key});
  for (size_t i = 0; i < use.newPage.size(); ++i)
    if (!use.newPage[i])
      keys.push_back({definition.pageResetRules[i].definitionLine, "NEW PAGE", &definition.pageResetRules[i].key});
  for (size_t i = 0; i < use.include.size(); ++i)
    if (!use.include[i])
      keys.push_back({definition.includeRules[i].definitionLine, "INCLUDE", &definition.includeRules[i].key});
  // Entries with equal line numbers keep the order they were gathered in: LINE2, HEAD2, NEW PAGE,
  // INCLUDE.
  std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.line < b.line; });
  bool hostData = holds_host_data(definition);
  for (const Unmatched& key : keys) say_unmatched(key, hostData, fileName, codePage);
  return static_cast<int>(keys.size());
}
