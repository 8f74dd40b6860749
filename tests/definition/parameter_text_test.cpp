/*
 * Checks that a parameter file gives the same CP932 lines whether it is stored as UTF-8 or as
 * CP932. The first tests ask for the encoding decision and for the code of single characters,
 * without reading lines. The later ones open a file through ParameterText and drain it, comparing
 * the reads with those of a TextReader over a CP932 twin or with literal lines. The order is open,
 * then read_line until it returns 0; a fault belongs to the read just made, so it is asked for
 * before the next one.
 */
#include "definition/parameter_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp932.h"
#include "platform/text_reader.h"
#include "platform/work_buffer.h"
#include "support/fifo_writer.h"
#include "support/temp_dir.h"

namespace {

// Every read of a file as the parameter file reader makes them.
std::vector<std::string> reads_of(LineSource& lines) {
  std::vector<std::string> reads;
  // Both kinds of source get the same capacity, so their reads of an over-long line can be
  // compared one by one. An entry is one read, not necessarily one line.
  std::vector<char> buffer(kWorkBufferSize);
  while (size_t length = lines.read_line(buffer.data(), buffer.size())) reads.emplace_back(buffer.data(), length);
  return reads;
}

// Gives a TextReader the LineSource interface, so that reads_of can drain it just like a
// ParameterText. It keeps a reference, so the reader must outlive it.
class CpLines : public LineSource {
 public:
  explicit CpLines(TextReader& reader) : reader_(reader) {}
  size_t read_line(char* buffer, size_t capacity) override { return reader_.read_line(buffer, capacity); }

 private:
  TextReader& reader_;
};

}  // namespace

// Well-formed multi-byte UTF-8 wins over a CP932 reading: C3 BD is two half-width katakana in
// CP932, but also one valid two-byte sequence, and so counts as UTF-8. Text without multi-byte
// characters stays CP932 unless a BOM precedes it. Bytes behind a 0x1A have no say, so the FF
// after the mark does not spoil the kanji before it.
TEST(ParameterEncoding, TellsUtf8FromCp932ByTheBytes) {
  struct Case {
    const char* name;
    std::string bytes;
    bool utf8;
  } cases[] = {
      {"ASCII only stays CP932", "E   Z\n;comment\n", false},
      {"empty", "", false},
      {"a BOM settles it",
       "\xEF\xBB\xBF"
       "E\n",
       true},
      {"a BOM settles it even before bytes that are no UTF-8",
       "\xEF\xBB\xBF"
       "E\n;\x82\xA0\n",
       true},
      {"kanji in UTF-8", "E\n;漢字\n", true},
      {"half-width katakana in UTF-8", "E\n;ｶﾅ\n", true},
      {"kanji in CP932", "E\n;\x8A\xBF\x8E\x9A\n", false},
      {"half-width katakana in CP932", "E\n;\xB6\xC5\n", false},
      {"CP932 katakana pair that is well-formed UTF-8", "E\n;\xC3\xBD\n", true},
      {"overlong form", "E\n;\xC0\xAF\n", false},
      {"surrogate", "E\n;\xED\xA0\x80\n", false},
      {"beyond U+10FFFF", "E\n;\xF4\x90\x80\x80\n", false},
      {"cut at the end", "E\n;\xE6\xBC", false},
      {"a 0x1A mark ends the text looked at", "E\n;漢\x1A\xFF", true},
      {"nothing multi-byte before the mark", "E\n\x1A;漢", false},
  };
  TempDir dir;
  for (const Case& c : cases) {
    EXPECT_EQ(looks_like_utf8(c.bytes), c.utf8) << c.name;
    std::string path = dir.write("p.par", c.bytes);
    TextEncoding expected = c.utf8 ? TextEncoding::Utf8 : TextEncoding::Cp932;
    EXPECT_EQ(settle_parameter_encoding(path, ParameterEncoding::Detect), expected) << c.name;
    // An explicit choice overrides the bytes, even those of a file that starts with a UTF-8 BOM.
    EXPECT_EQ(settle_parameter_encoding(path, ParameterEncoding::Cp932), TextEncoding::Cp932) << c.name;
    EXPECT_EQ(settle_parameter_encoding(path, ParameterEncoding::Utf8), TextEncoding::Utf8) << c.name;
  }
}

// The result is an int so that -1 can stand for no code, beside one-byte codes such as 0xB1 and
// two-byte codes such as 0x8160.
TEST(ParameterEncoding, JisFormsStandForTheSignsCp932Has) {
  EXPECT_EQ(parameter_code_of(U'～'), 0x8160);
  // Shares its code with the full-width tilde above, so the way back from 0x8160 cannot tell the
  // two apart.
  EXPECT_EQ(parameter_code_of(U'\u301C'), 0x8160);  // WAVE DASH
  EXPECT_EQ(parameter_code_of(U'\u2212'), 0x817C);  // MINUS SIGN
  EXPECT_EQ(parameter_code_of(U'ｱ'), 0xB1);
  EXPECT_EQ(parameter_code_of(U'\\'), 0x5C);
  EXPECT_EQ(parameter_code_of(U'\u2603'), -1);  // SNOWMAN
  EXPECT_EQ(parameter_code_of(U'\u00A5'), -1);  // YEN SIGN: 0x5C or 0x818F? not guessed
  EXPECT_EQ(parameter_code_of(U'\U0001F600'), -1);
}

// The reads of a UTF-8 file are the reads of its CP932 twin, byte for byte:
// sequences cut by the converter's pieces, over-long lines that the reader
// takes in several reads, CR LF, a BOM and an end mark.
TEST(ParameterText, ReadsAUtf8FileAsItsCp932Twin) {
  std::string longKana;
  for (int i = 0; i < 9000; ++i) longKana += "ｶ";  // 27000 bytes, 9000 in CP932: over-long
  // The line is 7100 bytes long in UTF-8 but 7098 in CP932, because each of the two kanji shrinks
  // from three bytes to two.
  std::string straddling = std::string(4094, 'x') + "漢字" + std::string(3000, 'y');
  std::string twinSource = "K   K\r\n;　全角と半角ｶﾅ\n" + straddling + "\n" + longKana + "\nTITLE\n" +
                           std::string(2730, 'a') + "漢\n" + "end";
  std::string twin = cp932::from_utf8(twinSource);
  // Proves that the conversion loses nothing; otherwise a wrong twin could make the comparison
  // below meaningless.
  ASSERT_EQ(cp932::to_utf8(twin), twinSource);
  TempDir dir;
  // The same text plain, behind a BOM, and followed by an end mark with text after it. The twin
  // never gets a BOM, so the reads agree only if the BOM is left out of the first line.
  for (const std::string& utf8 : {twinSource, "\xEF\xBB\xBF" + twinSource,
                                  twinSource + "\x1A"
                                               "after"}) {
    ParameterText text;
    ASSERT_TRUE(text.open(dir.write("u.par", utf8), ParameterEncoding::Detect));
    EXPECT_EQ(text.encoding(), TextEncoding::Utf8);
    TextReader reader;
    ASSERT_TRUE(reader.open(dir.write("c.par", twin + (utf8.ends_with("after") ? "\x1A"
                                                                                 "after"
                                                                               : ""))));
    CpLines cpLines(reader);
    std::vector<std::string> got = reads_of(text);
    EXPECT_EQ(got, reads_of(cpLines));
    // Compared after both sources are drained, when the end mark has been reached.
    EXPECT_EQ(text.text_after_end(), reader.text_after_end());
    EXPECT_TRUE(text.rewind());
    EXPECT_EQ(reads_of(text), got) << "a second pass reads the same";
  }
}

TEST(ParameterText, MarksTheLineThatHoldsAFault) {
  struct Case {
    const char* name;
    std::string bytes;
    ParameterEncoding choice;
    size_t faultyRead;  // 0-based
    LineFault::Kind kind;
    // For NoCp932 this is the code point that has no code, for NotUtf8 the first byte of the bad
    // sequence: E6 BC cut by a line end reports 0xE6.
    uint32_t value;
  } cases[] = {
      {"a character CP932 lacks", "E\n;ok\n;雪☃だ\n;ok\n", ParameterEncoding::Detect, 2, LineFault::Kind::NoCp932,
       0x2603},
      {"a character beyond the BMP", "E\n;\U0001F600\n", ParameterEncoding::Detect, 1, LineFault::Kind::NoCp932,
       0x1F600},
      {"CP932 bytes in a file with a BOM",
       "\xEF\xBB\xBF"
       "E\n;\x82\xA0\n",
       ParameterEncoding::Detect, 1, LineFault::Kind::NotUtf8, 0x82},
      {"CP932 bytes read as UTF-8 on request", "E\n;\n;\xB6\xC5\n", ParameterEncoding::Utf8, 2,
       LineFault::Kind::NotUtf8, 0xB6},
      {"a sequence cut by the line end", "E\n;\xE6\xBC\n;ok\n", ParameterEncoding::Utf8, 1, LineFault::Kind::NotUtf8,
       0xE6},
      {"a sequence cut by the file end", "E\n;漢\xE6\xBC", ParameterEncoding::Utf8, 1, LineFault::Kind::NotUtf8, 0xE6},
      {"a BOM anywhere but the start", "E\n;\xEF\xBB\xBF\n", ParameterEncoding::Utf8, 1, LineFault::Kind::NoCp932,
       0xFEFF},
  };
  TempDir dir;
  for (const Case& c : cases) {
    ParameterText text;
    ASSERT_TRUE(text.open(dir.write("p.par", c.bytes), c.choice)) << c.name;
    std::vector<char> buffer(kWorkBufferSize);
    for (size_t read = 0; text.read_line(buffer.data(), buffer.size()) > 0; ++read) {
      LineFault fault = text.line_fault();
      // The other reads must report None, so a fault neither shows early nor sticks to the lines
      // after it.
      if (read != c.faultyRead) {
        EXPECT_EQ(fault.kind, LineFault::Kind::None) << c.name << ", read " << read;
        continue;
      }
      EXPECT_EQ(fault.kind, c.kind) << c.name;
      EXPECT_EQ(fault.value, c.value) << c.name;
    }
  }
}

TEST(ParameterText, ACp932FileIsReadAsItIs) {
  TempDir dir;
  // In CP932 the bytes EF BB BF are ordinary half-width katakana, so they must come through
  // unchanged; the CR before the first LF is dropped.
  std::string bytes = "E\r\n;\x8A\xBF\x82\xA0\n;\xEF\xBB\xBF\n";
  ParameterText text;
  ASSERT_TRUE(text.open(dir.write("p.par", bytes), ParameterEncoding::Cp932));
  EXPECT_EQ(reads_of(text), (std::vector<std::string>{"E\n", ";\x8A\xBF\x82\xA0\n", ";\xEF\xBB\xBF\n"}));
  EXPECT_FALSE(text.open(dir.file("missing.par"), ParameterEncoding::Detect));
}

// A pipe (a FIFO, or <(cat p.par) in a shell) can be read once only: its
// encoding is told from the text held in memory, which is then handed out.
TEST(ParameterText, APipeIsReadOnceAndStillToldApart) {
  const std::string utf8 = "E\n;　全角と半角ｶﾅ\r\nTITLE\n";
  for (const std::string& bytes : {utf8, cp932::from_utf8(utf8)}) {
    // Each round has its own directory, so p.par does not exist yet when the writer gets its path.
    TempDir dir;
    std::string path = dir.file("p.par");
    FifoWriter writer(path, bytes);
    ParameterText text;
    ASSERT_TRUE(text.open(path, ParameterEncoding::Detect));
    EXPECT_EQ(text.encoding(), bytes == utf8 ? TextEncoding::Utf8 : TextEncoding::Cp932);
    std::string twin = cp932::from_utf8("E\n;　全角と半角ｶﾅ\n");
    // The twin begins with the two bytes of "E\n", so substr(2) leaves exactly the second line,
    // with LF where the source had CR LF.
    EXPECT_EQ(reads_of(text), (std::vector<std::string>{"E\n", twin.substr(2), "TITLE\n"}));
    EXPECT_TRUE(writer.finish());
  }
}
