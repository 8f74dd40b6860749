// The whole conversion, as the program runs it, on a small arbitrary input
// with fixed parameter files: every record, header item, rule, TITLE row
// and the unprocessed-data file meet the input's bytes. The run must end
// with 0 or 255, and a worksheet it calls finished must read back strictly:
// whole records from BOF to EOF, every cell well formed.
//
// Input: the first byte picks the parameter file (its high bit: one of the
// framings of other systems) and the output's kind (WJ2, or an XLSX
// workbook, which must then be a zip archive); the rest is the input file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "cli/program.h"
#include "fuzz_support.h"
#include "platform/path.h"
#include "wj2/worksheet_reader.h"

namespace {

// Every type and format, header items, page rules, both kinds of line rule
// with layouts and counts, the IGN file and a TITLE row.
const char kEverything[] =
    "K  E   J   Z2  P1 N   S K\n"
    "L  C   R   F   ,  G     R\n"
    "HEAD1=1 0 4 E\n"
    "HEAD2=0 x\"C8C4\" 2 6 J\n"
    "PAGE=5\n"
    "NEW PAGE=0 x\"D5D7\"\n"
    "LINE1=3 2 H\n"
    "E  Z  P\n"
    "L  F  ,\n"
    "LINE2=0 x\"E2D2\"\n"
    "LINE2=1 \"A\" 1\n"
    "K   N1   \n"
    "C   %\n"
    "DIR=@/\n"
    "WRITE=O\n"
    "TITLE\n"
    "K    K    K\n"
    "L    C    R\n"
    "\xC0\xB2\xC4\xD9 \x8C\xA9\x8F\x6F\x82\xB5 end\n";

// Suppression and placement: nothing blank or zero is written, rows start
// at C3, widths come only from COL.
const char kSuppressing[] =
    "Z3   P  N2  E  K \n"
    "E    \\  +   C  L\n"
    "ZERO=NONE\n"
    "SPACE=NONE\n"
    "DECIMAL=NONE\n"
    "LOCATE=C3\n"
    "COL=NONE\n"
    "COL=D 12\n"
    "WRITE=O\n";

// Long fields that still print within the 100 bytes of a number text (a
// 40-byte packed and a 90-byte zoned field), and a JEF field with gaiji
// replacements.
const std::string kLongFields = "P" + std::string(39, ' ') + "Z9" + std::string(88, ' ') + "J       E\n" + "G" +
                                std::string(39, ' ') + "F" + std::string(89, ' ') + "L       R\nWRITE=O\n";

// Binary fields of every width under number and text formats, a binary
// HEAD1 item and a binary key field of a LINE2 layout.
const char kBinary[] =
    "B2U B   U1  B       U7      E \n"
    "F L ,   %   E       G       C\n"
    "HEAD1=1 2 2 u1 F\n"
    "LINE2=0 x\"FFFF\" 2\n"
    "U B   \n"
    "\\ +\n"
    "WRITE=O\n";

// Framings of other systems, each with skipped records into the IGN:
// little-endian words without their own length after a header and before
// a trailer, blocks of little-endian words, fixed records and lines, all
// with bytes around every record.
const char* const kFramed[] = {
    "K  Z2  P1 E  \nLINE2=0 \"SK\"\nDIR=@/\nWRITE=O\nRECFM=V\nFRAME=RDW LE DATA HEADER 3 TRAILER 2 BEFORE 1 AFTER 1\n",
    "K  Z2  P1 E  \nLINE2=0 \"SK\"\nDIR=@/\nWRITE=O\nRECFM=VB\nFRAME=RDW LE BEFORE 2\n",
    "K  Z2  P1 E  \nLINE2=0 \"SK\"\nDIR=@/\nWRITE=O\nFRAME=HEADER 5 TRAILER 3 BEFORE 2 AFTER 2\n",
    "K   N2  \nLINE2=0 \"SK\"\nDIR=@/\nWRITE=O\nRECFM=L\nFRAME=HEADER 2 BEFORE 1 AFTER 1\n",
};

struct Scratch {
  fuzz::ScratchFile directory{"conversion"};
  std::vector<std::string> parameterFiles;
  std::vector<std::string> framedFiles;  // picked by a first byte of 0x80 or more
  std::string input = directory.path() + "/in.dat";
  std::string output = directory.path() + "/out.wj2";
  std::string workbook = directory.path() + "/out.xlsx";
  std::string program = directory.path() + "/hoshizu";
  std::string gaiji;  // beside the running executable, where the program looks for it

  Scratch() {
    std::string made = "mkdir -p '" + directory.path() + "'";
    if (std::system(made.c_str()) != 0) std::abort();
    std::string everything = kEverything;
    everything.replace(everything.find('@'), 1, directory.path());
    for (const std::string& text : {everything, std::string(kSuppressing), kLongFields, std::string(kBinary)}) {
      parameterFiles.push_back(directory.path() + "/p" + std::to_string(parameterFiles.size()) + ".par");
      write(parameterFiles.back(), text);
    }
    for (std::string text : kFramed) {
      text.replace(text.find('@'), 1, directory.path());
      framedFiles.push_back(directory.path() + "/f" + std::to_string(framedFiles.size()) + ".par");
      write(framedFiles.back(), text);
    }
    PathParts parts = split_path(program_path(nullptr));
    parts.extension = "GAI";
    gaiji = join_path(parts);
    write(gaiji, "B0A1 8140\nA45 889F\n4040 8145\n");
  }
  ~Scratch() {
    std::remove(gaiji.c_str());
    std::string removed = "rm -rf '" + directory.path() + "'";
    if (std::system(removed.c_str()) != 0) std::fprintf(stderr, "could not remove %s\n", directory.path().c_str());
  }

  static void write(const std::string& path, const std::string& text) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file || std::fwrite(text.data(), 1, text.size(), file) != text.size() || std::fclose(file) != 0) std::abort();
  }
};

void check_finished_worksheet(const std::string& path) {
  std::vector<WorksheetRecord> records;
  std::string error;
  fuzz::require(read_worksheet_file(path, records, error), "a finished worksheet reads back whole");
  for (const WorksheetRecord& record : records) {
    if (!is_cell_record(record.type)) continue;
    DecodedCell cell;
    fuzz::require(decode_cell(record, cell, error), "every cell is well formed");
  }
}

// A finished workbook is a zip archive: it starts with a local file header.
void check_finished_workbook(const std::string& path) {
  char magic[4] = {};
  std::FILE* file = std::fopen(path.c_str(), "rb");
  fuzz::require(file != nullptr, "a finished workbook exists");
  size_t got = std::fread(magic, 1, sizeof magic, file);
  std::fclose(file);
  fuzz::require(got == sizeof magic && std::memcmp(magic, "PK\x03\x04", 4) == 0, "a finished workbook is a zip");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::silence_console();
  static Scratch scratch;
  if (size < 1) return 0;
  const std::vector<std::string>& files = data[0] & 0x80 ? scratch.framedFiles : scratch.parameterFiles;
  const unsigned pick = data[0] & 0x7F;
  const std::string& parameters = files[pick % files.size()];
  bool toXlsx = (pick / files.size()) % 2 == 1;
  const std::string& output = toXlsx ? scratch.workbook : scratch.output;
  Scratch::write(scratch.input, std::string(reinterpret_cast<const char*>(data + 1), size - 1));
  std::remove(output.c_str());
  std::vector<std::string> arguments = {scratch.program, parameters, scratch.input, output};
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  int status = run_program(static_cast<int>(arguments.size()), argv.data());
  fuzz::require(status == 0 || status == 255, "the program ends with 0 or 255");
  if (status == 0 && toXlsx) check_finished_workbook(scratch.workbook);
  if (status == 0 && !toXlsx) check_finished_worksheet(scratch.output);
  return 0;
}
