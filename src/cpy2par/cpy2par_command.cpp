/*
 * Turns the command line and a COBOL copybook into a parameter file. run_cpy2par reads the options
 * and the copybook's bytes, copybook_parameter_file builds the whole text in memory, and
 * write_parameter_file puts it out last, so a fault in the copybook leaves the output untouched.
 * In between, read_records makes a tree of data items from the bytes, the chosen record is laid
 * out, and its record types are found among the other records. Faults travel as a CopybookFault
 * whose source number indexes a SourceFiles list, which starts with the copybook itself and must
 * not be empty.
 */
#include "cpy2par/cpy2par_command.h"

#include <unistd.h>

#include <string>
#include <vector>

#include "cpy2par/copy_statements.h"
#include "cpy2par/copybook_source.h"
#include "cpy2par/copybook_tokens.h"
#include "cpy2par/data_entries.h"
#include "cpy2par/parameter_writer.h"
#include "cpy2par/record_layout.h"
#include "cpy2par/record_types.h"
#include "platform/binary_file.h"
#include "platform/cp932.h"
#include "platform/interrupt_cleanup.h"
#include "platform/path.h"
#include "platform/program_version.h"
#include "platform/standard_stream.h"
#include "platform/whole_file.h"

namespace {

// Status 1 covers faults of the copybook and failed writes; status 2 also covers an output file
// that is the copybook itself.
constexpr int kFaultStatus = 1;
constexpr int kUsageStatus = 2;

const char kUsage[] =
    "usage: cpy2par COPYBOOK [-o FILE] [-I DIR]... [--free] [--record NAME] [--recfm=F|V|VB|L] [--utf-8]\n"
    "  writes the parameter file that converts the records COPYBOOK describes\n"
    "  -o FILE        write it to FILE (otherwise to standard output)\n"
    "  -I DIR         look up COPY members in DIR (several: searched in order)\n"
    "  --free         the copybook is in free form (otherwise fixed form: code in columns 8-72)\n"
    "  --record NAME  the 01 record NAME (otherwise the first)\n"
    "  --recfm=FORMAT the records' framing, written as the RECFM line: F fixed (no line), V, VB or L\n"
    "                 varying (a table OCCURS DEPENDING ON may only end the record)\n"
    "  --types NAMES  convert only the record types of these 88 names (NAME,NAME...); the others go to the .IGN\n"
    "  --float=FORM   COMP-1 and COMP-2 are ibm hexadecimal floats (H, the default) or ieee binary ones (I)\n"
    "  --ascii        the records come from an ASCII system: text K, unsigned numbers N, keys in ASCII\n"
    "  --utf-8        write the file in UTF-8 (otherwise Shift-JIS, CP932)\n";

// What --help adds to the usage: the other options and the standard streams.
const char kMoreOptions[] =
    "  --help         show this text\n"
    "  --version      show the version\n"
    "  --             end the options\n"
    "COPYBOOK - is standard input; -o - is standard output.\n";

// With help or version set, request.name may still be empty, so run_cpy2par handles those two
// before it touches the name.
struct Options {
  CopybookRequest request;
  std::string output;  // empty: standard output
  bool help = false;
  bool version = false;
};

// Takes either case; read_options stores the value in upper case, so later comparisons such as the
// one with "F" are exact.
bool is_record_format(const std::string& value) {
  std::string upper = upper_word(value);
  return upper == "F" || upper == "V" || upper == "VB" || upper == "L";
}

// The names of a comma-separated list; false when one is empty.
bool read_type_names(const std::string& list, std::vector<std::string>& names) {
  // The bound is <= so that an empty last name is seen: for "A," the second round starts at 2, the
  // size, finds end equal to at and fails. An empty list fails in the first round. For "A,B" at
  // ends at 4, past the size 3, and the loop stops.
  for (size_t at = 0; at <= list.size();) {
    size_t end = std::min(list.find(',', at), list.size());
    if (end == at) return false;
    names.push_back(list.substr(at, end - at));
    at = end + 1;
  }
  return true;
}

// Reads the arguments; false for a usage error.
bool read_options(int argc, char** argv, Options& options) {
  bool optionsEnd = false;
  std::vector<std::string> names;
  for (int i = 1; i < argc; ++i) {
    std::string argument = argv[i];
    // Says just that another argument follows: "-o --free" takes "--free" as the file name. An
    // option left without its value matches no branch below and ends as a usage error.
    bool hasValue = i + 1 < argc;
    // An empty argument counts as a name, and so does "-", which stands for standard input.
    if (optionsEnd || argument.empty() || argument[0] != '-' || argument == "-") {
      names.push_back(argument);
    } else if (argument == "--") {
      optionsEnd = true;
    } else if (argument == "--free") {
      options.request.form = SourceForm::Free;
    } else if (argument == "--float=ibm" || argument == "--float=ieee") {
      options.request.ieeeFloat = argument == "--float=ieee";
    } else if (argument == "--ascii") {
      options.request.ascii = true;
    } else if (argument == "--utf-8") {
      options.request.utf8 = true;
    } else if (argument == "--help") {
      options.help = true;
    } else if (argument == "--version") {
      options.version = true;
    } else if ((argument == "-o" || argument == "--record") && hasValue) {
      (argument == "-o" ? options.output : options.request.record) = argv[++i];
    } else if (argument.rfind("--record=", 0) == 0) {
      options.request.record = argument.substr(9);
    } else if ((argument == "--types" && hasValue) || argument.rfind("--types=", 0) == 0) {
      // Names are appended, so a repeated --types adds to the list instead of replacing it.
      if (!read_type_names(argument == "--types" ? argv[++i] : argument.substr(8), options.request.types)) return false;
    } else if (argument == "-I" && hasValue) {
      options.request.includeFolders.push_back(argv[++i]);
    } else if (argument.rfind("-I", 0) == 0 && argument.size() > 2) {
      options.request.includeFolders.push_back(argument.substr(2));
    } else if (argument.rfind("--recfm=", 0) == 0 && is_record_format(argument.substr(8))) {
      // A value that is_record_format refuses makes the condition false, so "--recfm=X" falls
      // through to the usage error.
      options.request.recordFormat = upper_word(argument.substr(8));
    } else {
      return false;
    }
  }
  // Checked before the names are counted, so --help needs no COPYBOOK; an unknown option beside it
  // has already failed in the loop.
  if (options.help || options.version) return true;
  if (names.size() != 1) return false;
  options.request.name = names[0];
  // From here on an empty output is the one sign of standard output, and the later tests look for
  // nothing else.
  if (options.output == kStandardStreamName) options.output.clear();
  return true;
}

void print_help(std::FILE* out) {
  print_version_line(out, "cpy2par");
  std::fputs("writes the hoshizu parameter file for the records a COBOL copybook describes\n\n", out);
  std::fputs(kUsage, out);
  std::fputs(kMoreOptions, out);
}

// Standard output, flushed; false after telling why it failed.
bool finish_output(std::FILE* out, std::FILE* err) {
  // The fputs calls before this do not check their results; ferror still shows a write that failed
  // earlier, even when the last flush succeeds.
  if (std::fflush(out) == 0 && !std::ferror(out)) return true;
  std::fprintf(err, "cpy2par: cannot write to standard output\n");
  return false;
}

// The copybook's source files: the copybook at 0, then its COPY members.
using SourceFiles = std::vector<std::string>;

// Prints "FILE:LINE: message", or "FILE: message" when no line is to blame;
// FILE is the source file the fault is in.
void report(std::FILE* err, const SourceFiles& files, const CopybookFault& fault) {
  // A source number outside the list, a negative one included since the cast makes it huge, falls
  // back to the copybook's own name.
  size_t source = static_cast<size_t>(fault.source);
  const std::string& file = source < files.size() ? files[source] : files.front();
  std::string place = fault.line > 0 ? file + ":" + std::to_string(fault.line) : file;
  std::fprintf(err, "%s: %s\n", place.c_str(), fault.message.c_str());
}

// Returns false in each case, so a caller can report a fault and leave in one statement.
bool fail(std::FILE* err, const SourceFiles& files, const CopybookFault& fault) {
  report(err, files, fault);
  return false;
}

// The record the file is made for: the one named, or the first.
const DataItem* chosen_record(const std::vector<DataItem>& records, const std::string& name) {
  // Needs at least one record, which read_data_entries ensures by failing on an empty list. The
  // result points into records, and callers compare its address to tell the chosen record from the
  // others, so the vector must not change afterwards. Among records of the same name the first
  // wins.
  if (name.empty()) return &records.front();
  for (const DataItem& record : records) {
    if (upper_word(record.name) == upper_word(name)) return &record;
  }
  return nullptr;
}

// Level-77 items are listed too, since they stand in the same vector as the 01 records and can be
// chosen by name.
std::string record_names(const std::vector<DataItem>& records) {
  std::string names;
  for (const DataItem& record : records) names += (names.empty() ? "" : ", ") + record.name;
  return names;
}

// The copybook's records.
bool read_records(const std::string& bytes, const CopybookRequest& request, std::vector<DataItem>& records,
                  SourceFiles& files, CopybookFault& fault) {
  std::string text;
  CodeText code;
  std::vector<Token> tokens;
  // Each step works on the output of the one before, and the first failure stops the chain with
  // its fault kept. Conversion to CP932 has to come first because the tokens are split by
  // Shift-JIS lead bytes.
  if (!copybook_bytes_as_cp932(bytes, text, fault) || !read_code_text(text, request.form, code, fault) ||
      !split_tokens(code, tokens, fault))
    return false;
  // Standard input has no path of its own, so an empty one is passed on instead of the name as
  // typed.
  std::string path = names_standard_stream(request.name) ? "" : request.name;
  // Must run before the entries are read: the entry reader knows no COPY and would refuse the word
  // where it expects a level number.
  if (!expand_copy_statements(tokens, {request.includeFolders, request.form, path}, files, fault)) return false;
  // The copybook's base name becomes the record's name when entries come before any 01.
  return read_data_entries(tokens, split_path(request.name).baseName, records, fault);
}

// The types of the chosen record, among the 01 records of the copybook
// that can be laid out.
bool record_types(const std::vector<DataItem>& records, const DataItem& chosen, const RecordLayout& layout,
                  const LayoutChoices& choices, const std::vector<std::string>& selected,
                  std::vector<RecordType>& types, CopybookFault& fault) {
  std::vector<RecordLayout> others;
  // layouts keeps pointers into others, so others must not grow past this reservation; it gets at
  // most one element per record.
  others.reserve(records.size());
  std::vector<const RecordLayout*> layouts;
  size_t index = 0;
  for (const DataItem& other : records) {
    // The chosen record is already laid out, so its layout is reused, whatever its level. index is
    // its place in layouts, not in records: if the record before it cannot be laid out, the second
    // record gets index 0.
    if (&other == &chosen) {
      index = layouts.size();
      layouts.push_back(&layout);
      continue;
    }
    // A fault in another record is dropped here, since it should not stop the conversion of the
    // chosen one.
    CopybookFault ignored;
    others.emplace_back();
    if (other.level == 1 && lay_out_record(other, choices, others.back(), ignored)) layouts.push_back(&others.back());
  }
  TypeChoices typeChoices;
  typeChoices.selected = selected;
  typeChoices.asciiKeys = choices.ascii;
  return find_record_types(layouts, index, typeChoices, types, fault);
}

// These are warnings and do not change the exit status. Each names the field's own source file, so
// a field out of a COPY member is reported at its line there.
void report_skipped(std::FILE* err, const SourceFiles& files, const RecordLayout& layout) {
  for (const LaidField& field : layout.fields) {
    if (field.reason.empty()) continue;
    report(err, files,
           {field.line,
            "warning: " + field.name + " is written as an S field of " + std::to_string(field.length) +
                " bytes: " + field.reason,
            field.source});
  }
}

// Writes the parameter file to output, or to out when output is empty; the
// status of the run.
int write_parameter_file(const std::string& output, const std::string& text, std::FILE* out, std::FILE* err) {
  if (output.empty()) {
    // The flush is part of the test because a full disk or closed pipe may show up when the
    // buffered bytes are written, after fwrite has reported success.
    bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size() && std::fflush(out) == 0;
    if (!written) std::fprintf(err, "cpy2par: cannot write the parameter file to standard output\n");
    return written ? 0 : kFaultStatus;
  }
  // An interrupt while the file is put in place removes the new one.
  interrupt_cleanup::install("\ncpy2par: interrupted; no existing file was changed\n", STDERR_FILENO);
  std::string error;
  if (!replace_whole_file(output, text, error)) {
    std::fprintf(err, "cpy2par: cannot write %s: %s\n", output.c_str(), error.c_str());
    return kFaultStatus;
  }
  return 0;
}

}  // namespace

bool copybook_parameter_file(const std::string& bytes, const CopybookRequest& request, std::string& text,
                             std::FILE* err) {
  std::vector<DataItem> records;
  CopybookFault fault;
  // Entry 0 has to be in place before anything can fail, as report falls back on the first name.
  SourceFiles files{request.name};
  if (!read_records(bytes, request, records, files, fault)) return fail(err, files, fault);
  const DataItem* record = chosen_record(records, request.record);
  if (!record) {
    // No line is set for this fault, so report prints the file name without a line number.
    fault.message = "no record is named " + request.record + "; the records are " + record_names(records);
    return fail(err, files, fault);
  }
  RecordLayout layout;
  LayoutChoices choices;
  // Neither a missing format nor "F" counts as varying; "V", "VB" and "L" do.
  choices.varyingLength = !request.recordFormat.empty() && request.recordFormat != "F";
  choices.ieeeFloat = request.ieeeFloat;
  choices.ascii = request.ascii;
  if (!lay_out_record(*record, choices, layout, fault)) return fail(err, files, fault);
  // Comes before the steps below that can still fail, so warnings may be followed by a fault and
  // no output.
  report_skipped(err, files, layout);
  // source keeps a pointer to layout, which must live until write_parameter_text is done.
  ParameterSource source{request.name, &layout, {}, request.recordFormat, {}};
  if (!record_types(records, *record, layout, choices, request.types, source.types, fault))
    return fail(err, files, fault);
  for (const DataItem& other : records) {
    if (&other != record) source.otherRecords.push_back(other.name);
  }
  if (!write_parameter_text(source, text, fault.message)) return fail(err, files, fault);
  // The text is built in CP932 and converted once, at the end, so the steps before it deal with a
  // single encoding.
  if (request.utf8) text = cp932::to_utf8(text);
  return true;
}

int run_cpy2par(int argc, char** argv, std::FILE* out, std::FILE* err) {
  Options options;
  if (!read_options(argc, argv, options)) {
    std::fputs(kUsage, err);
    return kUsageStatus;
  }
  if (options.help || options.version) {
    if (options.help) {
      print_help(out);
    } else {
      print_version_line(out, "cpy2par");
    }
    return finish_output(out, err) ? 0 : kFaultStatus;
  }
  const std::string& copybook = options.request.name;
  // Checked before reading, so that the copybook cannot be replaced by its own parameter file.
  if (!options.output.empty() && same_file(options.output, copybook)) {
    std::fprintf(err, "cpy2par: the output %s is the copybook itself\n", options.output.c_str());
    return kUsageStatus;
  }
  std::string bytes, text;
  // Standard input is opened by its device path, so the same bounded reader serves it; messages
  // keep the name as typed.
  const std::string source = names_standard_stream(copybook) ? "/dev/stdin" : copybook;
  CopybookFault fault;
  if (!read_copybook_file(source, bytes, fault)) {
    report(err, {copybook}, fault);
    return kFaultStatus;
  }
  if (!copybook_parameter_file(bytes, options.request, text, err)) return kFaultStatus;
  return write_parameter_file(options.output, text, out, err);
}
