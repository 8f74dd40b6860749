// The in-memory form of a parameter file, and the small shared types of a run.
//
// One ConversionDefinition exists per run: the program creates it empty, the
// parameter file reader fills it in file order, and the run reads it. Lists
// keep definition order; texts are NUL-terminated byte arrays of the widths
// the file formats allow.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "definition/parameter_encoding.h"

// Field type letters: E, J, K and W (UTF-16, COBOL NATIONAL) are text, Z, P
// and N numbers, B and U binary integers, M, T and Y zoned numbers with their
// sign elsewhere, H and I floating point (numbers too), S an area that takes
// its bytes and produces no cell.
inline bool is_text_type(char typeLetter) {
  return typeLetter == 'E' || typeLetter == 'J' || typeLetter == 'K' || typeLetter == 'W';
}
// B signed (two's complement) and U unsigned big-endian binary integers.
inline bool is_binary_type(char typeLetter) { return typeLetter == 'B' || typeLetter == 'U'; }
// Zoned digits with the sign as a byte of its own before them (M) or after
// them (T), or in the zone of the first digit (Y).
inline bool is_signed_zoned_type(char typeLetter) {
  return typeLetter == 'M' || typeLetter == 'T' || typeLetter == 'Y';
}
// H IBM hexadecimal and I IEEE binary floating point, big-endian, 4 or 8 bytes.
inline bool is_float_type(char typeLetter) { return typeLetter == 'H' || typeLetter == 'I'; }
inline bool is_number_type(char typeLetter) {
  return typeLetter == 'Z' || typeLetter == 'P' || typeLetter == 'N' || typeLetter == 'R' ||
         is_binary_type(typeLetter) || is_signed_zoned_type(typeLetter) || is_float_type(typeLetter);
}
// The number fields whose value a decimals setting scales: all but floats,
// whose bytes hold their own exponent.
inline bool takes_decimals(char typeLetter) { return is_number_type(typeLetter) && !is_float_type(typeLetter); }

inline constexpr uint8_t kNoDecimals = 0xFF;   // `decimals` when none was given
inline constexpr int kMaxLayouts = 36;         // slot 0 main, 1..35 extended processing
inline constexpr int kMaxFieldEntries = 300;   // entries of one layout, S included
inline constexpr int kMaxCellFields = 256;     // entries of one layout other than S
inline constexpr int kMaxFieldLength = 239;    // bytes of a field other than S
inline constexpr int kMaxBinaryLength = 8;     // bytes of a B or U field or item
inline constexpr int kMaxKeyLength = 20;       // bytes of a KeyString
inline constexpr int kHeaderTextSize = 241;    // captured header value and its NUL
inline constexpr int kColumnCount = 256;       // worksheet columns A..IV
inline constexpr int kMaxRows = 8192;          // worksheet rows 1..8192

// How the input file frames its records: fixed-length (F), each after a
// 4-byte record descriptor word (V), in blocks of such records each after a
// block descriptor word (VB), or as text lines (L).
enum class RecordFormat { Fixed, Variable, VariableBlocked, Lines };

// How a file that came through another system frames its records besides
// RECFM (FRAME=): descriptor words written otherwise, bytes of its own at
// the file's start and end, and bytes around every record. All zero and
// false: the framing as RECFM alone says.
struct RecordFrame {
  static constexpr int32_t kMaxBytes = 65535;  // the most a HEADER, TRAILER, BEFORE or AFTER may give

  bool littleEndian = false;  // RDW LE: descriptor lengths low byte first
  bool lengthOfData = false;  // RDW DATA: a descriptor's length leaves out its own 4 bytes
  int32_t header = 0;         // bytes before the first record, not converted
  int32_t trailer = 0;        // bytes after the last record, not converted
  int32_t before = 0;         // bytes before every record (before its descriptor)
  int32_t after = 0;          // bytes after every record (after its line end)

  bool operator==(const RecordFrame&) const = default;
};

// One field of a layout. Its position is the sum of the lengths before it.
struct FieldSpec {
  int16_t length = 0;         // record bytes taken; 1..239 unless S
  char typeLetter = 0;        // E J K W N P S Z B U M T Y H I, upper case
  char formatLetter = 0;      // output format letter, upper case; 'V' or ' ' by default
  uint8_t decimals = kNoDecimals;  // 0..9 for the number fields but H and I; kNoDecimals when not given
  uint8_t pointRight = 0;          // the point this many places right of the last digit: the value times 10^pointRight
};

// A field-definition line with its output-format line: entries 0..fieldCount-1
// tile the record from byte 0.
struct FieldLayout {
  int16_t fieldCount = 0;
  int32_t definitionLine = 0;  // its line in the parameter file
  std::array<FieldSpec, kMaxFieldEntries> fields{};
};

// A TITLE block: the fields of its own field-definition and output-format
// lines, and the heading line they cut into the cells of one row.
struct TitleBlock {
  std::vector<FieldSpec> fields;  // in line order, S entries included
  std::string heading;            // as the parameter file holds it, without its line end
};

// Quoted key of HEAD2, LINE2 and NEW PAGE values, compared byte for byte with
// the record at keyOffset.
struct KeyString {
  std::array<unsigned char, kMaxKeyLength + 1> key{};
  int16_t keyLength = 0;
  bool quoted = false;  // written as text in quotes, not in hexadecimal: the parameter file's bytes
};

// What a converted value holds in place of what could not be converted:
// geta marks for kanji codes without a mapping, or the hexadecimal label of
// number bytes that are no number.
// E bytes for which the EBCDIC table has no character, made blanks.
// A number field of blanks read as 0 (BlankNumber) is counted too; so are
// the digits of a D field that are no date, kept as the plain number
// (NotADate), and a number text with a decimal point that the decimals
// digit scales down again (PointAndDecimals), and E text that holds the
// control characters the EBCDIC table gives (ControlCharacter), and the
// halves of double-byte characters that a field's start or end cuts, made
// blanks (CutCharacter).
enum class ValueFlaw : uint8_t {
  None,
  UnmappedKanji,
  UnreadableNumber,
  UnassignedEbcdic,
  BlankNumber,
  NotADate,
  PointAndDecimals,
  ControlCharacter,
  CutCharacter,
};

// A HEAD1 item (selected by lineNumber) or HEAD2 item (selected by key); the
// value the run captures from it is repeated in the leading columns of rows.
struct HeaderItem {
  int32_t lineNumber = 0;     // HEAD1: lineCounter at which the value is captured
  int16_t keyOffset = 0;      // HEAD2: offset of the key in the record
  KeyString key;              // HEAD2 only
  int16_t dataOffset = 0;
  int16_t dataLength = 0;     // 1..239
  char typeLetter = 0;        // E J K W N P Z B U
  char formatLetter = 0;      // L C R F E \ , G + % V
  uint8_t decimals = kNoDecimals;  // 0..15 or kNoDecimals
  int32_t definitionLine = 0;                // its line in the parameter file
};

// A LINE1 rule (by lineNumber) or LINE2 rule (by key).
struct LineRule {
  int32_t lineNumber = 0;     // LINE1
  int16_t keyOffset = 0;      // LINE2
  KeyString key;              // LINE2
  uint8_t layoutIndex = 0;    // slot of the rule's own layout; 0 = none
  int32_t count = -1;         // records still to convert: -1 no limit, 0 used up
  char headerFlag = 0;        // 'H': rows of this rule get the header cells
  int32_t definitionLine = 0;  // its line in the parameter file
};

// An INCLUDE key: when a definition has any, only the records that match
// one of them are converted; the others are skipped.
struct IncludeRule {
  int16_t keyOffset = 0;
  KeyString key;
  int32_t definitionLine = 0;  // its line in the parameter file
};

// A NEW PAGE rule: a matching record is line 1 of a new page.
struct PageResetRule {
  int16_t keyOffset = 0;
  KeyString key;
  int32_t definitionLine = 0;  // its line in the parameter file
};

// A parameter-file line that the reader accepts but that rarely means what
// it says; told after the run's counts.
enum class DefinitionHintKind {
  OddKanjiLength,  // a J field or item of odd length: its last byte is dropped
  DecimalDigits,   // more than one decimals digit in a field: the last counts
  PastRecord,      // a HEAD value, key or layout reaching past the record's length: zeros there
  FormatOffField,  // a format letter under no field's first column
  CutHeading,      // a TITLE heading whose field boundaries cut double-byte characters
};

struct DefinitionHint {
  int32_t line = 0;  // in the parameter file
  DefinitionHintKind kind = DefinitionHintKind::OddKanjiLength;
  int field = 0;     // OddKanjiLength, DecimalDigits: the field's position (from 1), 0 for an item
  int value = 0;     // OddKanjiLength: the length; DecimalDigits: the decimals; PastRecord: the
                     // record's length; FormatOffField: the column (from 1)
  std::string text;  // DecimalDigits: the letter and digits as written; PastRecord: what reaches
                     // past (HEAD1, LINE2, ...); FormatOffField: the letter; CutHeading: the
                     // columns of the cut characters ("7-8, 15-16")
};

// Everything the parameter file says, with the defaults of an empty file.
struct ConversionDefinition {
  std::array<FieldLayout, kMaxLayouts> layouts{};  // slots 0..layoutCount-1 in use
  uint8_t layoutCount = 0;
  int16_t recordLength = 0;   // sum of the main layout's lengths, S included
  bool hasTitle = false;      // a TITLE line was read
  std::vector<TitleBlock> titleBlocks;  // in file order, one row each
  std::vector<HeaderItem> head1Items;
  std::vector<HeaderItem> head2Items;
  std::vector<LineRule> line1Rules;
  std::vector<LineRule> line2Rules;
  std::vector<PageResetRule> pageResetRules;
  std::vector<IncludeRule> includeRules;  // none: every record may be converted
  bool recordNumbers = false;             // RECNO=Y: each data row begins with its record's position in the input
  int32_t pageLength = 0;     // 0 = no pages
  bool deriveColumnWidths = true;
  std::string unprocessedDir;  // at most 259 characters; empty = drop skipped records
  char writeMode = 0;         // 0 ask, 'A' append, 'O' overwrite
  bool zeroOutput = true;
  bool spaceOutput = true;
  bool decimalOutput = true;
  bool locateGiven = false;
  int16_t locateColumn = 0;   // 0-based column where every row starts
  int32_t locateRow = 0;      // 0-based row where output starts
  bool locateColumnAbsolute = false;
  bool locateRowAbsolute = false;
  RecordFormat recordFormat = RecordFormat::Fixed;
  RecordFrame frame;          // FRAME=
  std::string codePage;       // the host code page's iconv name; empty = kana EBCDIC and JEF
  std::vector<DefinitionHint> hints;  // in the order found
  // How the parameter file is read, as the command line asks.
  ParameterEncoding parameterEncoding = ParameterEncoding::Detect;

  int16_t head1Count() const { return static_cast<int16_t>(head1Items.size()); }
  int16_t head2Count() const { return static_cast<int16_t>(head2Items.size()); }
};

// Widths of the columns A..IV in characters; 0 = not set, else 1..240.
using ColumnWidths = std::array<uint8_t, kColumnCount>;

// The cell the next value goes to, both counted from 0.
struct SheetCursor {
  int32_t row = 0;
  int16_t column = 0;
};
