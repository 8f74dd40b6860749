#include "convert/jef_kanji.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <set>
#include <string>

namespace {

std::string to_sjis(std::string bytes, const GaijiTable& gaiji = {}, int* getaMarks = nullptr) {
  bytes.push_back('\x7F');  // the terminator must land here
  int length = static_cast<int>(bytes.size()) - 1;
  EXPECT_EQ(jef_to_sjis(bytes.data(), length, gaiji, getaMarks), length);
  EXPECT_EQ(bytes.back(), '\0');
  bytes.pop_back();
  return bytes;
}

int geta_marks(const std::string& bytes, const GaijiTable& gaiji = {}) {
  int marks = -1;
  to_sjis(bytes, gaiji, &marks);
  return marks;
}

std::string pair(int first, int second) { return {static_cast<char>(first), static_cast<char>(second)}; }

// glibc's own EUC-JP to Shift-JIS conversion of one pair; empty when it has none.
class IconvEucToSjis {
 public:
  IconvEucToSjis() : cd_(iconv_open("SHIFT_JIS", "EUC-JP")) {}
  ~IconvEucToSjis() {
    if (ok()) iconv_close(cd_);
  }
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  std::string convert(std::string in) {
    char out[8];
    char* inPointer = in.data();
    char* outPointer = out;
    size_t inLeft = in.size();
    size_t outLeft = sizeof out;
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd_, &inPointer, &inLeft, &outPointer, &outLeft) == static_cast<size_t>(-1)) return "";
    return std::string(out, static_cast<size_t>(outPointer - out));
  }

 private:
  iconv_t cd_;
};

}  // namespace

TEST(JefToSjis, AgreesWithIconvOnEveryJisX0208Pair) {
  IconvEucToSjis iconv;
  ASSERT_TRUE(iconv.ok());
  int compared = 0;
  for (int first = 0xA1; first <= 0xFE; ++first) {
    for (int second = 0xA1; second <= 0xFE; ++second) {
      std::string expected = iconv.convert(pair(first, second));
      if (expected.empty()) continue;
      ++compared;
      ASSERT_EQ(to_sjis(pair(first, second)), expected) << std::hex << first << ' ' << second;
    }
  }
  EXPECT_GE(compared, 6879);  // all of JIS X 0208
}

// Rows iconv leaves unassigned still follow the transform: every pair lands on
// its own Shift-JIS double-byte code.
TEST(JefToSjis, EveryKanjiPairGivesADistinctShiftJisCode) {
  std::set<std::string> seen;
  for (int first = 0xA1; first <= 0xFE; ++first) {
    for (int second = 0xA1; second <= 0xFE; ++second) {
      std::string sjis = to_sjis(pair(first, second));
      auto lead = static_cast<unsigned char>(sjis[0]);
      auto trail = static_cast<unsigned char>(sjis[1]);
      EXPECT_TRUE((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xEF)) << std::hex << first;
      EXPECT_TRUE(trail >= 0x40 && trail <= 0xFC && trail != 0x7F) << std::hex << second;
      EXPECT_TRUE(seen.insert(sjis).second);
    }
  }
}

TEST(JefToSjis, KnownCodesAndTheBlank) {
  EXPECT_EQ(to_sjis("\xA4\xA2\xB0\xA1"), "\x82\xA0\x88\x9F");
  EXPECT_EQ(to_sjis("\x40\x40\xA4\xA2\x40\x40"), "\x81\x40\x82\xA0\x81\x40");
}

// A code that neither the gaiji table nor JIS X 0208 maps (an extended
// kanji such as 41 A1, high-values FF FF) becomes the geta mark and is
// counted; the text goes on after it.
TEST(JefToSjis, PairsOutOfRangeBecomeTheGetaMarkAndAreCounted) {
  for (const std::string& jef : {pair(0xA0, 0xA1), pair(0xA1, 0xA0), pair(0xFF, 0xA1), pair(0xA1, 0xFF),
                                 pair(0xFF, 0xFF), pair(0x40, 0x41), pair(0x41, 0x40), pair(0x41, 0xA1),
                                 pair(0x24, 0x22), pair(0x00, 0x40), pair(0x40, 0x00)}) {
    EXPECT_EQ(to_sjis(jef), "\x81\xAC") << std::hex << int(static_cast<unsigned char>(jef[0]));
    EXPECT_EQ(geta_marks(jef), 1);
  }
  // 亜 41A1 唖娃: the kanji after the unmapped code stay.
  EXPECT_EQ(to_sjis("\xB0\xA1\x41\xA1\xB0\xA2\xB0\xA3"), "\x88\x9F\x81\xAC\x88\xA0\x88\xA1");
  EXPECT_EQ(geta_marks("\x41\xA1\xB0\xA1\xFF\xFF"), 2);
  // 〓 itself (A2 AE) and a gaiji replacement are converted, not marked.
  GaijiTable gaiji;
  ASSERT_TRUE(add_gaiji_entry(gaiji, "41A1", "F040"));
  EXPECT_EQ(to_sjis("\xA2\xAE\x41\xA1", gaiji), "\x81\xAC\xF0\x40");
  EXPECT_EQ(geta_marks("\xA2\xAE\x41\xA1", gaiji), 0);
}

// Low-values, the usual padding of an unused field, are a blank like 40 40:
// no gaiji line replaces them and no geta mark stands for them.
TEST(JefToSjis, LowValuesAreTheIdeographicSpace) {
  GaijiTable gaiji;
  ASSERT_TRUE(add_gaiji_entry(gaiji, "00", "8145"));
  std::string padded = std::string("\xB0\xA1", 2) + std::string(4, '\0');
  EXPECT_EQ(to_sjis(padded, gaiji), "\x88\x9F\x81\x40\x81\x40");
  EXPECT_EQ(geta_marks(padded, gaiji), 0);
}

// The lone last byte of an odd length is never paired with what follows the
// field in the buffer: it becomes the terminator.
TEST(JefToSjis, OddLengthEndsBeforeTheLoneByte) {
  for (char following : {'\xA2', '\x40', '\x00'}) {
    std::string buffer = "\xA4\xA2\xA4";
    buffer += following;
    EXPECT_EQ(jef_to_sjis(buffer.data(), 3, GaijiTable{}), 3);
    EXPECT_EQ(buffer, std::string("\x82\xA0\0\0", 4));
  }
  std::string one = "\x40\x40";
  EXPECT_EQ(jef_to_sjis(one.data(), 1, GaijiTable{}), 1);
  EXPECT_EQ(one, std::string("\0\0", 2));
}

TEST(JefToSjis, GaijiEntryComesBeforeTheArithmeticButNotBeforeTheBlank) {
  GaijiTable gaiji;
  ASSERT_TRUE(add_gaiji_entry(gaiji, "a4a2", "F040"));
  ASSERT_TRUE(add_gaiji_entry(gaiji, "4040", "F041"));
  ASSERT_TRUE(add_gaiji_entry(gaiji, "A45", "F042"));   // A4 05
  ASSERT_TRUE(add_gaiji_entry(gaiji, "FFFF", "82"));    // one byte: a blank fills the pair
  ASSERT_TRUE(add_gaiji_entry(gaiji, "FFFE", "0041"));  // a zero byte first, as well
  EXPECT_EQ(to_sjis("\xA4\xA2\x40\x40\xA4\x05\xB0\xA1", gaiji), "\xF0\x40\x81\x40\xF0\x42\x88\x9F");
  EXPECT_EQ(to_sjis("\xFF\xFF\xB0\xA1", gaiji), "\x82 \x88\x9F");
  EXPECT_EQ(to_sjis("\xFF\xFE\xB0\xA1", gaiji), " A\x88\x9F");
}
