/*
 * Turns the command line into one action and its files, carries the action out and gives back the
 * exit status. The arguments are read to the end before anything is opened, so a usage error has
 * no effect beyond the usage text on err. Help, version and listings write to out and pass through
 * a final flush that can turn success into a fault; the workbook action writes a file of its own
 * and skips that flush.
 */
#include "tools/wj2cat_command.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/interrupt_cleanup.h"
#include "platform/program_version.h"
#include "platform/standard_stream.h"
#include "tools/worksheet_listing.h"
#include "tools/xlsx_migration_command.h"

namespace {

constexpr int kFaultStatus = 1;
constexpr int kUsageStatus = 2;

const char kUsage[] =
    "usage: wj2cat [--records] FILE\n"
    "       wj2cat --xlsx FILE.WJ2 FILE.xlsx\n";

const char kOptions[] =
    "\n"
    "options:\n"
    "  --records      list the raw records, one a line, instead of the cells as CSV\n"
    "  --xlsx         write the worksheet as an XLSX workbook\n"
    "  --help         show this text\n"
    "  --version      show the version\n"
    "  --             end the options\n"
    "FILE - is standard input.\n";

enum class Action { List, Records, Xlsx, Help, Version };

struct Request {
  // List has no option of its own, so it also means that no action has been asked for yet.
  Action action = Action::List;
  // Pointers into argv, not copies, in the order given.
  std::vector<const char*> files;
};

struct OptionName {
  std::string_view name;
  Action action;
};

constexpr OptionName kOptionNames[] = {
    {"--records", Action::Records},
    {"--xlsx", Action::Xlsx},
    {"--help", Action::Help},
    {"--version", Action::Version},
};

// Takes one option; false when it is unknown or another action was asked for already.
bool take_option(std::string_view argument, Request& request) {
  for (const OptionName& option : kOptionNames) {
    if (option.name != argument) continue;
    // The same option twice is accepted; --records --xlsx is refused, and so is --records --help.
    if (request.action != Action::List && request.action != option.action) return false;
    request.action = option.action;
    return true;
  }
  return false;
}

// Reads the arguments; false for a usage error.
bool read_arguments(int argc, char** argv, Request& request) {
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view argument = argv[i];
    // A lone - has size 1 and counts as a file, as does an empty argument; after --, even --help
    // does. Files and options may be mixed in any order.
    if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
      request.files.push_back(argv[i]);
    } else if (argument == "--") {
      optionsEnded = true;
    } else if (!take_option(argument, request)) {
      return false;
    }
  }
  switch (request.action) {
    // Help and version ignore any files named beside them.
    case Action::Help:
    case Action::Version: return true;
    case Action::Xlsx: return request.files.size() == 2;
    default: return request.files.size() == 1;
  }
}

void print_help(std::FILE* out) {
  print_version_line(out, "wj2cat");
  std::fputs("lists the cells or records of a Lotus 1-2-3 WJ2 worksheet, or writes it as an XLSX workbook\n\n", out);
  std::fputs(kUsage, out);
  std::fputs(kOptions, out);
}

// What was written to out reaches it only when it is closed: that can fail too.
int finish_output(int status, std::FILE* out, std::FILE* err) {
  // ferror catches a write that failed earlier even if this flush succeeds. The message is held
  // back when status is already a fault, since the listing has then told its own.
  if (std::fflush(out) != 0 || std::ferror(out)) {
    if (status == 0) std::fprintf(err, "wj2cat: cannot write the listing: %s\n", std::strerror(errno));
    return kFaultStatus;
  }
  return status;
}

int write_workbook(const char* input, const char* output, std::FILE* err) {
  // Checked before the interrupt cleanup is installed and before any file is touched.
  if (names_standard_stream(output)) {
    std::fprintf(err,
                 "wj2cat: an XLSX workbook cannot go to standard output (it is written in a file that can "
                 "be read back): name a file\n");
    return kUsageStatus;
  }
  // An interrupt removes the unfinished workbook; the file it was to replace stays.
  interrupt_cleanup::install("\nwj2cat: interrupted; no existing file was changed\n", STDERR_FILENO);
  return migrate_to_xlsx(input, output, err);
}

}  // namespace

int run_wj2cat(int argc, char** argv, std::FILE* out, std::FILE* err) {
  Request request;
  if (!read_arguments(argc, argv, request)) {
    std::fputs(kUsage, err);
    return kUsageStatus;
  }
  switch (request.action) {
    case Action::Help: print_help(out); return finish_output(0, out, err);
    case Action::Version: print_version_line(out, "wj2cat"); return finish_output(0, out, err);
    case Action::Xlsx: return write_workbook(request.files[0], request.files[1], err);
    default: break;
  }
  int status = list_worksheet(request.files[0], request.action == Action::Records, out, err);
  return finish_output(status, out, err);
}
