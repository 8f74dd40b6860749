/*
 * Matches the start of a parameter line against a constant table and supplies the function that
 * parses the rest. The reader calls find_keyword, steps over the matched text and calls the
 * entry's parse; only after a 0 result does it take opensLayout. Small adapters bring parsers with
 * differing parameters to the one signature the table holds.
 */
#include "definition/keywords.h"

#include "definition/col_setting.h"
#include "definition/head_items.h"
#include "definition/input_format.h"
#include "definition/letters.h"
#include "definition/line_rules.h"
#include "definition/locate_setting.h"
#include "definition/sheet_settings.h"

namespace {

// Calls parse with the value and the usual arguments of a keyword line.
template <int (*parse)(const char*, const char*, int, ConversionDefinition&)>
int with_line(const char* value, const KeywordLine& line) {
  // The parser is a template argument, so each instantiation is a plain function whose address
  // fits Keyword::parse.
  return parse(value, line.fileName, line.fileLineNumber, line.definition);
}

// Needs its own adapter because parse_col also takes the column widths, which with_line does not
// pass on.
int col(const char* value, const KeywordLine& line) {
  return parse_col(value, line.fileName, line.fileLineNumber, line.definition, line.columnWidths);
}

// parse_dir receives neither file name nor line number; a nonzero result still makes the reader
// mark the whole file as faulty.
int dir(const char* value, const KeywordLine& line) { return parse_dir(value, line.definition); }

// In the order they are tried; no keyword is the beginning of another.
const Keyword kKeywords[] = {
    {"HEAD1=", with_line<parse_head1>, RuleList::None},
    {"HEAD2=", with_line<parse_head2>, RuleList::None},
    {"LINE1=", with_line<parse_line1>, RuleList::Line1},
    {"LINE2=", with_line<parse_line2>, RuleList::Line2},
    {"PAGE=", with_line<parse_page>, RuleList::None},
    {"NEW PAGE=", with_line<parse_new_page>, RuleList::None},
    {"COL=", col, RuleList::None},
    {"DIR=", dir, RuleList::None},
    {"WRITE=", with_line<parse_write>, RuleList::None},
    {"ZERO=", with_line<parse_zero>, RuleList::None},
    {"SPACE=", with_line<parse_space>, RuleList::None},
    {"DECIMAL=", with_line<parse_decimal>, RuleList::None},
    {"LOCATE=", with_line<parse_locate>, RuleList::None},
    {"RECFM=", with_line<parse_recfm>, RuleList::None},
    {"FRAME=", with_line<parse_frame>, RuleList::None},
    {"CODEPAGE=", with_line<parse_codepage>, RuleList::None},
    {"INCLUDE=", with_line<parse_include>, RuleList::None},
    {"RECNO=", with_line<parse_recno>, RuleList::None},
};

}  // namespace

const Keyword* find_keyword(const char* line) {
  for (const Keyword& keyword : kKeywords) {
    // "recfm=fb" matches "RECFM=", and its value "fb" starts at offset 6; "RECFM =F" matches
    // nothing, as a space stands where "=" is due. The pointer refers to the static table and
    // stays valid.
    if (begins_with_word(line, keyword.text)) return &keyword;
  }
  return nullptr;
}

// The reader asks this only after find_keyword has returned nullptr.
bool is_title_line(const char* line) { return begins_with_word(line, "TITLE"); }
