#include "cpy2par/parameter_writer.h"

#include <algorithm>

#include "cpy2par/ruler_check.h"
#include "definition/conversion_definition.h"
#include "definition/date_fields.h"
#include "definition/parameter_reader.h"

namespace {

// Bytes of a parameter file line before its LF, as the reader takes them.
constexpr size_t kMaxLineLength = static_cast<size_t>(kMaxParameterLineBytes) - 1;
constexpr size_t kNameColumn = 32;

// Neighbouring S fields become one: a ruler needs no more.
std::vector<LaidField> merged_fields(const std::vector<LaidField>& fields) {
  std::vector<LaidField> merged;
  for (const LaidField& field : fields) {
    if (field.letter == 'S' && !merged.empty() && merged.back().letter == 'S') {
      merged.back().length += field.length;
      continue;
    }
    merged.push_back(field);
  }
  return merged;
}

std::string format_line(const std::vector<LaidField>& fields) {
  std::string line;
  for (const LaidField& field : fields) {
    char letter = is_text_type(field.letter) ? 'L' : ' ';
    if (is_number_type(field.letter) && field.decimals > 0) letter = 'F';
    if (field.isDate) letter = kDateLetter;
    line += letter + std::string(static_cast<size_t>(field.length) - 1, ' ');
  }
  line.erase(line.find_last_not_of(' ') + 1);
  return line;
}

std::vector<const LaidField*> cell_fields(const std::vector<LaidField>& fields) {
  std::vector<const LaidField*> cells;
  for (const LaidField& field : fields) {
    if (field.letter != 'S') cells.push_back(&field);
  }
  return cells;
}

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

std::string padded(const std::string& text, size_t width) {
  return text.size() >= width ? text + " " : text + std::string(width - text.size(), ' ');
}

std::string field_comment(const LaidField& field, long offset) {
  char numbers[48];
  std::snprintf(numbers, sizeof numbers, "%6ld %6ld %c", offset, field.length, field.letter);
  std::string line = "; " + padded(field.name, kNameColumn) + numbers;
  if (is_number_type(field.letter) && field.decimals > 0) line += std::to_string(field.decimals);
  if (!field.reason.empty()) line += "  not converted: " + field.reason;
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
  std::vector<LaidField> fields{{"", 0, alternative.offset, 'S', 0, "", 0}};
  fields.insert(fields.end(), alternative.fields.begin(), alternative.fields.end());
  long end = alternative.offset + alternative.length;
  if (end < recordLength) fields.push_back({"", end, recordLength - end, 'S', 0, "", 0});
  std::string ruler = ruler_line(merged_fields(fields));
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
  return text.empty() ? text : ";\n" + text;
}

bool check_record(const RecordLayout& layout, const std::vector<LaidField>& ruler, size_t cells, std::string& error) {
  if (layout.length == 0) {
    error = "record " + layout.name + " has no bytes";
  } else if (static_cast<size_t>(layout.length) > kMaxLineLength) {
    error = "record " + layout.name + " has " + std::to_string(layout.length) + " bytes; a ruler line holds " +
            std::to_string(kMaxLineLength);
  } else if (cells > static_cast<size_t>(kMaxCellFields)) {
    error = "record " + layout.name + " has " + std::to_string(cells) + " fields to convert; a row takes " +
            std::to_string(kMaxCellFields) + " cells";
  } else if (ruler.size() > static_cast<size_t>(kMaxFieldEntries)) {
    error = "record " + layout.name + " needs " + std::to_string(ruler.size()) + " ruler fields; a layout holds " +
            std::to_string(kMaxFieldEntries);
  }
  return error.empty();
}

}  // namespace

std::string ruler_line(const std::vector<LaidField>& fields) {
  std::string line;
  for (const LaidField& field : fields) line += ruler_piece(field.letter, field.length, field.decimals);
  return line;
}

bool write_parameter_text(const ParameterSource& source, std::string& text, std::string& error) {
  const RecordLayout& layout = *source.layout;
  std::vector<LaidField> ruler = merged_fields(layout.fields);
  std::vector<const LaidField*> cells = cell_fields(layout.fields);
  error.clear();
  if (!check_record(layout, ruler, cells.size(), error)) return false;
  size_t headingLength = 0;
  for (const LaidField* field : cells) headingLength += std::max<size_t>(field->name.size(), 1);
  if (headingLength > kMaxLineLength) {
    error = "the names of record " + layout.name + " make a heading line longer than a line holds";
    return false;
  }
  bool framed = !source.recordFormat.empty() && source.recordFormat != "F";
  text = ruler_line(ruler) + "\n" + format_line(ruler) + "\n";
  if (framed) text += "RECFM=" + source.recordFormat + "\n";
  text += cells.empty() ? "" : title_block(cells);
  text += "; cpy2par: " + source.copybookName + ", record " + layout.name + ", " + std::to_string(layout.length) +
          " bytes\n" + field_heading();
  for (const LaidField& field : layout.fields) text += field_comment(field, field.offset);
  for (const Alternative& alternative : layout.alternatives) text += ";\n" + alternative_comment(alternative, layout.length);
  text += varying_tables_comment(layout, framed);
  if (!source.otherRecords.empty()) text += ";\n" + other_records_comment(source.otherRecords);
  return true;
}
