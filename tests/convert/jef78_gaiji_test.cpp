// examples/jef78.GAI: the 22 pairs of kanji that stand in JEF, as in the
// 1978 JIS order, where the 1983 revision swapped them. Every one of its 44
// lines gives the JEF code of one kanji of a pair the Shift-JIS code of the
// other, which is what the JIS X 0208 arithmetic shows there; both codes
// come from glibc's iconv.
#include <gtest/gtest.h>
#include <iconv.h>

#include <set>
#include <string>

#include "convert/gaiji_table.h"
#include "convert/jef_kanji.h"

namespace {

// The 22 pairs: the kanji at its 1983 level-1 position, then the one at its
// 1983 level-2 position; 1978 had them the other way round.
const char* const kSwappedPairs[][2] = {
    {"鯵", "鰺"}, {"鴬", "鶯"}, {"蛎", "蠣"}, {"撹", "攪"}, {"竃", "竈"}, {"潅", "灌"}, {"諌", "諫"}, {"頚", "頸"},
    {"砿", "礦"}, {"蕊", "蘂"}, {"靭", "靱"}, {"賎", "賤"}, {"壷", "壺"}, {"砺", "礪"}, {"梼", "檮"}, {"涛", "濤"},
    {"迩", "邇"}, {"蝿", "蠅"}, {"桧", "檜"}, {"侭", "儘"}, {"薮", "藪"}, {"篭", "籠"}};

// One kanji (UTF-8) in another code by iconv; empty when it has none.
std::string iconv_to(const char* code, std::string text) {
  iconv_t cd = iconv_open(code, "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return "";
  char out[8];
  char* in = text.data();
  char* outPointer = out;
  size_t inLeft = text.size();
  size_t outLeft = sizeof out;
  bool converted = iconv(cd, &in, &inLeft, &outPointer, &outLeft) != static_cast<size_t>(-1);
  iconv_close(cd);
  return converted ? std::string(out, static_cast<size_t>(outPointer - out)) : "";
}

// A kanji's JEF code: its JIS X 0208 code with the high bits, as EUC-JP has it.
std::string jef_of(const char* kanji) { return iconv_to("EUC-JP", kanji); }
std::string sjis_of(const char* kanji) { return iconv_to("SHIFT_JIS", kanji); }

std::string converted(std::string jef, const GaijiTable& gaiji) {
  jef_to_sjis(jef.data(), 2, gaiji);
  return jef;
}

}  // namespace

TEST(Jef78Gaiji, SwapsTheTwentyTwoPairsBackAndNothingElse) {
  GaijiTable gaiji;
  ASSERT_EQ(load_gaiji(std::string(HOSHIZU_SOURCE_DIR) + "/examples/jef78.GAI", gaiji), 0);
  EXPECT_EQ(gaiji.entries.size(), 44u);
  std::set<std::string> codes;
  for (const auto& pair : kSwappedPairs) {
    for (int side = 0; side < 2; ++side) {
      const char* kanji = pair[side];
      const char* other = pair[1 - side];
      std::string jef = jef_of(kanji);
      ASSERT_EQ(jef.size(), 2u) << kanji;
      ASSERT_EQ(jef[0] < '\xD0', side == 0) << kanji;  // level 1 is rows 16-47 (B0-CF)
      // The arithmetic shows the kanji of the 1983 order; the file the one
      // JEF means.
      EXPECT_EQ(converted(jef, GaijiTable{}), sjis_of(kanji)) << kanji;
      EXPECT_EQ(converted(jef, gaiji), sjis_of(other)) << kanji;
      codes.insert(jef);
    }
  }
  EXPECT_EQ(codes.size(), 44u);
  // Every line is one of these codes, so no other kanji changes.
  for (const GaijiEntry& entry : gaiji.entries) {
    std::string jef{static_cast<char>(std::stoi(std::string(entry.jefCode.data(), 2), nullptr, 16)),
                    static_cast<char>(std::stoi(std::string(entry.jefCode.data() + 2, 2), nullptr, 16))};
    EXPECT_EQ(codes.count(jef), 1u) << entry.jefCode.data();
  }
}
