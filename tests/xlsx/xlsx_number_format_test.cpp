// Format bytes to XLSX number formats, and label prefixes to alignments.
#include "xlsx/xlsx_number_format.h"

#include <gtest/gtest.h>

#include "sheet/cell_decision.h"
#include "support/case_names.h"

namespace {

// Checks the XLSX code that number_format_code gives for a format byte, taken from a table or
// built by number_format_byte from a letter and a decimal count. In a type such as 0x80 the low
// four bits count decimals, so 0x82 gives "0.00"; from 0xF0 up they pick one special format each.
// Where a cell may have the default format, shown_format must first replace it with the global
// one. Label prefixes go through label_alignment, apart from the bytes.
struct FormatCase {
  uint8_t formatByte;
  const char* code;
};

class NumberFormatCode : public testing::TestWithParam<FormatCase> {};

TEST_P(NumberFormatCode, ShowsWhat1_2_3Shows) {
  EXPECT_EQ(xlsx::number_format_code(GetParam().formatByte), GetParam().code);
}

// The top bit does not change the code: 0x02 and 0x82 both give "0.00".
INSTANTIATE_TEST_SUITE_P(
    Bytes, NumberFormatCode,
    testing::Values(FormatCase{0x80, "0"}, FormatCase{0x82, "0.00"}, FormatCase{0x8F, "0.000000000000000"},
                    FormatCase{0x90, "0E+00"}, FormatCase{0x92, "0.00E+00"},
                    FormatCase{0xA0, "\"¥\"#,##0;(\"¥\"#,##0)"}, FormatCase{0xA2, "\"¥\"#,##0.00;(\"¥\"#,##0.00)"},
                    FormatCase{0xB0, "0%"}, FormatCase{0xB1, "0.0%"}, FormatCase{0xC0, "#,##0;(#,##0)"},
                    FormatCase{0xC3, "#,##0.000;(#,##0.000)"}, FormatCase{0xF0, "General"},  // bar graph
                    FormatCase{0xF1, "General"}, FormatCase{0x71, "General"},                // unprotected
                    FormatCase{0x02, "0.00"}, FormatCase{0xF2, "yyyy/mm/dd"}, FormatCase{0xF3, "dd-mmm"},
                    FormatCase{0xF4, "mmm-yy"}, FormatCase{0xF5, "General"},  // text: shows formulas
                    FormatCase{0xF6, ";;;"}, FormatCase{0xF7, "hh:mm:ss AM/PM"}, FormatCase{0xF8, "hh:mm AM/PM"},
                    FormatCase{0xF9, "mm/dd/yy"}, FormatCase{0xFA, "mm/dd"}, FormatCase{0xFB, "hh:mm:ss"},
                    FormatCase{0xFC, "hh:mm"}, FormatCase{0xFD, "General"}, FormatCase{0xD3, "General"},  // unused type
                    FormatCase{0xFF, "General"}),
    CaseIndexName());

// Every format letter of a number field, through the byte the cell writer gives it.
TEST(NumberFormatCode, OfEveryFormatLetter) {
  // Without decimals 'F' still gives "0", but 'V' gives "General"; 'G' and '+' ignore their 3
  // decimals.
  struct {
    char letter;
    uint8_t decimals;
    const char* code;
  } cases[] = {
      {'F', 2, "0.00"},       {'F', kNoDecimals, "0"},        {'E', 1, "0.0E+00"},
      {'\\', 0, "\"¥\"#,##0;(\"¥\"#,##0)"},                  {'%', 2, "0.00%"},
      {',', 2, "#,##0.00;(#,##0.00)"},                       {'G', 3, "General"},
      {'+', 3, "General"},    {'V', 2, "0.00"},               {'V', kNoDecimals, "General"},
  };
  for (const auto& c : cases) {
    // With General as the global format, a default byte also ends as "General".
    uint8_t shown = xlsx::shown_format(number_format_byte(c.letter, c.decimals), xlsx::kGeneralFormat);
    // A uint8_t would print as a character, so the cast shows the count as a number.
    EXPECT_EQ(xlsx::number_format_code(shown), c.code) << c.letter << " " << int{c.decimals};
  }
}

TEST(ShownFormat, TheDefaultFormatShowsTheGlobalOne) {
  EXPECT_EQ(xlsx::shown_format(0xFF, 0x71), 0x71);
  EXPECT_EQ(xlsx::shown_format(0x7F, 0x02), 0x02);  // unprotected default
  EXPECT_EQ(xlsx::shown_format(0x82, 0x02), 0x82);
  // 0xF1 is General by its own choice, so the global format does not replace it.
  EXPECT_EQ(xlsx::shown_format(0xF1, 0x02), 0xF1);
}

TEST(LabelAlignment, FollowsThePrefix) {
  EXPECT_EQ(xlsx::label_alignment('\''), xlsx::Alignment::Left);
  EXPECT_EQ(xlsx::label_alignment('^'), xlsx::Alignment::Centre);
  EXPECT_EQ(xlsx::label_alignment('"'), xlsx::Alignment::Right);
  EXPECT_EQ(xlsx::label_alignment('\\'), xlsx::Alignment::Fill);
  EXPECT_EQ(xlsx::label_alignment('|'), xlsx::Alignment::Left);
}

}  // namespace
