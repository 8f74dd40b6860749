/*
 * Turns a laid-out copybook record into the text of a parameter file. The record length is settled
 * first, because the rulers and the layouts of the LINE2 rules are padded to it. Fields pass
 * through padded_fields and then merged_fields on their way to a ruler and a format line, while
 * cell counts, headings and comments come from the fields as laid out. write_parameter_text checks
 * the main record before it writes anything, then appends the rules, the titles and the comments
 * in file order. An empty error string stands for success throughout, so it has to be empty before
 * check_record runs.
 */
#include "cpy2par/parameter_writer.h"

#include <algorithm>

#include "cpy2par/ruler_check.h"
#include "cpy2par/type_keys.h"
#include "definition/conversion_definition.h"
#include "definition/date_fields.h"
#include "definition/parameter_reader.h"

namespace {

// Bytes of a parameter file line before its LF, as the reader takes them.
constexpr size_t kMaxLineLength = static_cast<size_t>(kMaxParameterLineBytes) - 1;
// The width names are padded to in the comment lines, so that the heading from field_heading
// stands over the numbers of field_comment.
constexpr size_t kNameColumn = 32;

std::string field_setting(const LaidField& field) {
  return decimals_setting(field.decimals, field.pointRight, field.pastDigits);
}

// Neighbouring S fields become one: a ruler needs no more.
std::vector<LaidField> merged_fields(const std::vector<LaidField>& fields) {
  std::vector<LaidField> merged;
  for (const LaidField& field : fields) {
    if (field.letter == 'S' && !merged.empty() && merged.back().letter == 'S') {
      // Only the length grows and the first field's offset stays, which is right as long as the
      // two fields adjoin: S of 3 bytes and S of 5 become one S of 8.
      merged.back().length += field.length;
      continue;
    }
    merged.push_back(field);
  }
  return merged;
}

// Each field gives its letter and length - 1 blanks, so a length must be at least 1. Later tests
// override earlier ones: decimals replace the letter chosen before them, and a date replaces both.
// A text field of 3 bytes and a number of 4 with decimals give "L  F" once the trailing blanks are
// gone.
std::string format_line(const std::vector<LaidField>& fields) {
  std::string line;
  for (const LaidField& field : fields) {
    char letter = is_text_type(field.letter) ? 'L' : ' ';
    if (is_number_type(field.letter) && field.decimals > 0) letter = 'F';
    if (field.isDate) letter = kDateLetter;
    line += letter + std::string(static_cast<size_t>(field.length) - 1, ' ');
  }
  // On a line of blanks only, find_last_not_of gives npos, and npos + 1 is 0, so the whole line is
  // erased.
  line.erase(line.find_last_not_of(' ') + 1);
  return line;
}

// The pointers lead into the vector passed in, which must outlive the result and stay unchanged
// while it is used.
std::vector<const LaidField*> cell_fields(const std::vector<LaidField>& fields) {
  std::vector<const LaidField*> cells;
  for (const LaidField& field : fields) {
    if (field.letter != 'S') cells.push_back(&field);
  }
  return cells;
}

// All three lines are built with the same widths, so each K and C stands where its heading starts.
// Names ID and NAME give "K K   ", "C C   " and "IDNAME". A field without a name still takes one
// column, as a K needs one. Only the heading line loses its trailing blanks; the ruler keeps them,
// since they carry the last field's width.
std::string title_block(const std::vector<const LaidField*>& cells) {
  std::string ruler, formats, headings;
  for (const LaidField* field : cells) {
    size_t width = std::max<size_t>(field->name.size(), 1);
    ruler += "K" + std::string(width - 1, ' ');
    formats += "C" + std::string(width - 1, ' ');
    headings += field->name + std::string(width - field->name.size(), ' ');
  }
  headings.erase(headings.find_last_not_of(' ') + 1);
  return "TITLE\n" + ruler + "\n" + formats + "\n" + headings + "\n";
}

// A text that fills the width or exceeds it still gets one blank, so it never runs into the next
// column.
std::string padded(const std::string& text, size_t width) {
  return text.size() >= width ? text + " " : text + std::string(width - text.size(), ' ');
}

// The buffer holds the widest case: two 64-bit numbers of up to 20 characters, two blanks, the
// letter and the terminating null make 44 of its 48 bytes.
std::string field_comment(const LaidField& field, long offset) {
  char numbers[48];
  std::snprintf(numbers, sizeof numbers, "%6ld %6ld %c", offset, field.length, field.letter);
  std::string line = "; " + padded(field.name, kNameColumn) + numbers;
  if (is_number_type(field.letter)) line += field_setting(field);
  if (!field.reason.empty()) line += "  not converted: " + field.reason;
  if (!field.textNote.empty()) line += "  text, not read as a number: " + field.textNote;
  return line + "\n";
}

std::string field_heading() { return "; " + padded("field", kNameColumn) + "offset length type\n"; }

// An alternative's fields, and a ruler over the whole record that converts
// its records with them.
std::string alternative_comment(const Alternative& alternative, long recordLength) {
  std::string text = "; " + alternative.name + " REDEFINES " + alternative.redefined + ": offset " +
                     std::to_string(alternative.offset) + ", " + std::to_string(alternative.length) + " bytes.\n";
  text += "; A LINE2 rule with the key of its record type, followed by the field-definition line below (without\n"
          "; its \"; \"), converts such records with these fields.\n";
  // S fields fill the record around the alternative so that the ruler covers all of it. For 5
  // bytes at offset 10 of a 30-byte record, S takes bytes 0 to 9, the alternative's fields 10 to
  // 14, and a last S the 15 bytes from 15 on.
  std::vector<LaidField> fields{{"", 0, alternative.offset, 'S', 0, "", 0}};
  fields.insert(fields.end(), alternative.fields.begin(), alternative.fields.end());
  long end = alternative.offset + alternative.length;
  if (end < recordLength) fields.push_back({"", end, recordLength - end, 'S', 0, "", 0});
  std::string ruler = ruler_line(merged_fields(fields));
  // The 2 is for the "; " in front. A ruler that does not fit with it is left out, and the fields
  // are still listed.
  if (ruler.size() + 2 <= kMaxLineLength) text += "; " + ruler + "\n";
  text += field_heading();
  for (const LaidField& field : alternative.fields) text += field_comment(field, field.offset);
  return text;
}

// The names of the copybook's other records, going on in a comment line of
// their own where a line would grow longer than the reader takes.
std::string other_records_comment(const std::vector<std::string>& names) {
  std::string text, line = "; other records of the copybook (cpy2par --record NAME):";
  for (const std::string& name : names) {
    // The 1 counts the blank before the name. The line is closed before the name that would
    // overflow it, and that name opens the next one.
    if (line.size() + 1 + name.size() > kMaxLineLength) {
      text += line + "\n";
      line = ";";
    }
    line += " " + name;
  }
  return text + line + "\n";
}

// What became of each table OCCURS DEPENDING ON.
std::string varying_tables_comment(const RecordLayout& layout, bool framed) {
  std::string text;
  for (const VaryingTable& table : layout.varyingTables) {
    text += "; " + table.name + " OCCURS " + std::to_string(table.least) + " TO " + std::to_string(table.most) +
            " DEPENDING ON " + table.count + ": laid out " + std::to_string(table.most) +
            " times, its largest number.\n";
  }
  if (framed && !text.empty())
    text += "; A record shorter than the ruler leaves the cells of the occurrences it lacks empty.\n";
  // The separating ";" line is written only when there is a table to report.
  return text.empty() ? text : ";\n" + text;
}

// The first limit broken gives the message. The ruler is the merged one, so a run of S fields
// counts once against the entry limit, while cells counts the fields that are not S. Since the
// result is error.empty(), a message left from before would count as a failure.
bool check_record(const std::string& name, long length, const std::vector<LaidField>& ruler, size_t cells,
                  std::string& error) {
  if (length == 0) {
    error = "record " + name + " has no bytes";
  } else if (static_cast<size_t>(length) > kMaxLineLength) {
    error = "record " + name + " has " + std::to_string(length) + " bytes; a ruler line holds " +
            std::to_string(kMaxLineLength);
  } else if (cells > static_cast<size_t>(kMaxCellFields)) {
    error = "record " + name + " has " + std::to_string(cells) + " fields to convert; a row takes " +
            std::to_string(kMaxCellFields) + " cells";
  } else if (ruler.size() > static_cast<size_t>(kMaxFieldEntries)) {
    error = "record " + name + " needs " + std::to_string(ruler.size()) + " ruler fields; a layout holds " +
            std::to_string(kMaxFieldEntries);
  }
  return error.empty();
}

// Takes the end of the last field, not the largest end, so the fields must be in offset order.
long fields_end(const std::vector<LaidField>& fields) {
  return fields.empty() ? 0 : fields.back().offset + fields.back().length;
}

// The fields, and an S field after them up to length.
std::vector<LaidField> padded_fields(std::vector<LaidField> fields, long length) {
  long end = fields_end(fields);
  if (end < length) fields.push_back({"", end, length - end, 'S', 0, "", 0});
  return fields;
}

// The length of every record: the longest type's when the records are of
// fixed length, which the file keeps at its largest size.
long record_length(const ParameterSource& source, bool framed) {
  // With a layout of 80 bytes and a type whose fields end at 100, unframed records get 100 and
  // framed ones 80. Types that are not converted count too. In the framed case a longer type keeps
  // its own length, because padded_fields never shortens.
  long length = source.layout->length;
  if (framed) return length;
  for (const RecordType& type : source.types) length = std::max(length, fields_end(type.fields));
  return length;
}

// A key without bytes gets a second line with its note, as type_rules writes no LINE2 for it.
std::string key_comment(const TypeKey& key, const RecordType& type) {
  std::string text = "; " + key.condition + ": " + key.field + " VALUE " + key.value + ", record type " + type.name;
  text += key.converted ? "\n" : ", not converted (--types)\n";
  if (key.bytes.empty()) text += "; no LINE2 rule for it: " + key.note + "\n";
  return text;
}

// The LINE2 rules of the record types: each key with its type's layout,
// or without one for a type that is not converted, whose records DIR puts
// in the .IGN file.
bool type_rules(const ParameterSource& source, long length, std::string& text, std::string& error) {
  // Counts keys, not types, because each converted key writes its own copy of the ruler and format
  // line: a type with three such keys uses three layouts.
  int layouts = 0;
  bool skips = false;
  for (const RecordType& type : source.types) {
    std::vector<LaidField> ruler = merged_fields(padded_fields(type.fields, length));
    if (type.converted && !check_record(type.name, length, ruler, cell_fields(type.fields).size(), error)) return false;
    for (const TypeKey& key : type.keys) {
      text += key_comment(key, type);
      if (key.bytes.empty()) continue;
      text += "LINE2=" + std::to_string(key.offset) + " x\"" + hexadecimal_text(key.bytes) + "\"\n";
      skips = skips || !key.converted;
      if (!key.converted) continue;
      // The main ruler takes one layout itself, so the rules may use kMaxLayouts - 1. A failure
      // here leaves the rules written so far in text.
      if (++layouts >= kMaxLayouts) {
        error = "the record types need more than the " + std::to_string(kMaxLayouts - 1) + " layouts of LINE2 rules";
        return false;
      }
      text += ruler_line(ruler) + "\n" + format_line(ruler) + "\n";
    }
  }
  // Written once however many rules lack a layout. A key without bytes does not ask for it, having
  // no rule.
  if (skips) text += "DIR=./\n";
  return true;
}

// Why the names of a record's cells make no TITLE block, or "": a heading
// field is a field of at most 239 bytes, and the heading line a line.
std::string heading_fault(const std::string& record, const std::vector<const LaidField*>& cells) {
  // Adds up the same widths as title_block, with 1 for an empty name; the two must change
  // together.
  size_t headingLength = 0;
  for (const LaidField* field : cells) {
    if (field->name.size() > static_cast<size_t>(kMaxFieldLength))
      return "a field name of record " + record + " is longer than the " + std::to_string(kMaxFieldLength) +
             " bytes a heading holds";
    headingLength += std::max<size_t>(field->name.size(), 1);
  }
  if (headingLength <= kMaxLineLength) return "";
  return "the names of record " + record + " make a heading line longer than a line holds";
}

// A TITLE block for each converted type but the main layout's, where its
// headings fit a line.
std::string type_titles(const ParameterSource& source) {
  // A type whose headings do not fit just goes without a block, whereas the same fault in the main
  // record stops the writing. The main layout's block comes from write_parameter_text.
  std::string text;
  for (const RecordType& type : source.types) {
    std::vector<const LaidField*> cells = cell_fields(type.fields);
    if (type.converted && !type.isMain && !cells.empty() && heading_fault(type.name, cells).empty())
      text += title_block(cells);
  }
  return text;
}

}  // namespace

// Offsets are not read here: the pieces are joined in vector order, so a gap between fields would
// shift every column after it.
std::string ruler_line(const std::vector<LaidField>& fields) {
  std::string line;
  for (const LaidField& field : fields) line += ruler_piece(field.letter, field.length, field_setting(field));
  return line;
}

// source.layout must be set. If the main record is refused, text is left as it was; from the first
// assignment on, its old content is gone, even when type_rules then fails.
bool write_parameter_text(const ParameterSource& source, std::string& text, std::string& error) {
  const RecordLayout& layout = *source.layout;
  bool framed = !source.recordFormat.empty() && source.recordFormat != "F";
  long length = record_length(source, framed);
  std::vector<LaidField> ruler = merged_fields(padded_fields(layout.fields, length));
  std::vector<const LaidField*> cells = cell_fields(layout.fields);
  error.clear();
  if (!check_record(layout.name, length, ruler, cells.size(), error)) return false;
  error = heading_fault(layout.name, cells);
  if (!error.empty()) return false;
  text = ruler_line(ruler) + "\n" + format_line(ruler) + "\n";
  if (framed) text += "RECFM=" + source.recordFormat + "\n";
  if (!type_rules(source, length, text, error)) return false;
  text += cells.empty() ? "" : title_block(cells);
  text += type_titles(source);
  // Gives the layout's own length, which is less than the ruler's when a longer type stretched the
  // record.
  text += "; cpy2par: " + source.copybookName + ", record " + layout.name + ", " + std::to_string(layout.length) +
          " bytes\n" + field_heading();
  for (const LaidField& field : layout.fields) text += field_comment(field, field.offset);
  for (const Alternative& alternative : layout.alternatives) text += ";\n" + alternative_comment(alternative, layout.length);
  text += varying_tables_comment(layout, framed);
  if (!source.otherRecords.empty()) text += ";\n" + other_records_comment(source.otherRecords);
  return true;
}
