#include "cli/program.h"

#include <fcntl.h>

#include <cstdio>
#include <memory>

#include "cli/long_options.h"
#include "cli/mode.h"
#include "cli/program_state.h"
#include "cli/row_extent.h"
#include "cli/usage.h"
#include "definition/parameter_reader.h"
#include "platform/binary_file.h"
#include "platform/console.h"
#include "platform/console_encoding.h"
#include "platform/interrupt_cleanup.h"
#include "platform/path.h"
#include "platform/standard_stream.h"
#include "run/row_assembly.h"
#include "run/run_loop.h"
#include "show/show_records.h"
#include "tools/record_dump.h"
#include "tools/template_printer.h"

namespace {

constexpr int kSuccess = 0;
constexpr int kFailure = 255;  // -1 as the system reports it

// The gaiji file lies beside the program, named like it with extension GAI.
std::string gaiji_path(const char* argv0) {
  PathParts parts = split_path(program_path(argv0));
  parts.extension = "GAI";
  return join_path(parts);
}

// The gaiji file the user named must be there; the one beside the program
// may be missing. Either, when it is there, must be read.
int load_gaiji_file(const char* argv0, ProgramState& state) {
  if (state.gaijiPath.empty()) {
    state.gaijiPath = gaiji_path(argv0);
  } else if (!file_exists(state.gaijiPath)) {
    SAY("エラー：外字ファイル[ %s ]がありません\n", state.gaijiPath.c_str());
    return -1;
  }
  return load_gaiji(state.gaijiPath, state.gaijiTable);
}

// The settings of the command line are checked before the parameter file
// is read, and set over its own once it has been.
int read_settings(const char* parameterPath, ProgramState& state) {
  auto checked = std::make_unique<ConversionDefinition>();
  if (apply_setting_overrides(state.settings, *checked) != 0) return -1;
  if (read_parameter_file(parameterPath, state.definition, state.columnWidths, state.workBuffer) != 0) return -1;
  return apply_setting_overrides(state.settings, state.definition);
}

// The conversion stages before the records, in their order: a show of
// records goes through them too. Each reports its own failure.
int prepare_definition(char** argv, ProgramState& state) {
  ConversionDefinition& definition = state.definition;
  if (read_settings(argv[1], state) != 0) return -1;
  if (definition.deriveColumnWidths) fill_default_widths(definition, state.columnWidths);
  state.widestRow = check_widest_row(definition);
  if (state.widestRow < 0) return -1;
  definition.recordLength = compute_record_length(definition);
  return load_gaiji_file(argv[0], state);
}

// The conversion stages in their order; each reports its own failure.
int convert_files(char** argv, ProgramState& state) {
  ConversionDefinition& definition = state.definition;
  if (prepare_definition(argv, state) < 0) return kFailure;
  const ConversionPaths paths{argv[1], argv[2], argv[3], state.gaijiPath.c_str()};
  const ConversionSetup setup{definition,      state.columnWidths, state.gaijiTable,
                              state.widestRow, state.strict,       state.csvSafe};
  return run_conversion(paths, setup, state.workBuffer) == 0 ? kSuccess : kFailure;
}

// The records come on standard input: a question reads its key from the
// terminal, or, without one (cron), finds the end of input and cancels.
void ask_through_terminal() {
  int terminal = ::open("/dev/tty", O_RDONLY | O_CLOEXEC);
  console::set_input(terminal);
}

// The template is the whole output of /P: a write that did not reach its
// file (a full disk) is a failure, told on standard error.
int print_template_to_console(TextEncoding encoding) {
  print_template(console::output(), encoding);
  if (console::finish()) return kSuccess;
  std::fputs(CONSOLE_TEXT("エラー：テンプレートを書き込みできません\n"), stderr);
  return kFailure;
}

std::unique_ptr<ProgramState> make_state(const LongOptions& options) {
  auto state = std::make_unique<ProgramState>();
  state->gaijiPath = options.gaijiPath;
  state->strict = options.strict;
  state->csvSafe = options.csvSafe;
  state->settings = options.settings;
  state->definition.parameterEncoding = options.parameterEncoding;
  return state;
}

// --show PARAMETER-FILE INPUT [FIRST [COUNT]]: the stages of a conversion
// up to its records, then the records shown instead of converted.
int show_files(int argc, char** argv, const LongOptions& options) {
  if (argc < 3 || argc > 5) {
    print_banner();
    print_usage();
    return kFailure;
  }
  ShowRequest request;
  if (!take_show_arguments(argc - 2, argv + 2, request)) return kFailure;
  request.parameter = argv[1];
  request.strict = options.strict;
  auto state = make_state(options);
  if (prepare_definition(argv, *state) < 0) return kFailure;
  return show_records(request, state->definition, state->gaijiTable, state->workBuffer) == 0 ? kSuccess : kFailure;
}

// The mode the arguments left by the long options ask for.
int run_mode(int argc, char** argv, const LongOptions& options) {
  if (options.show) return show_files(argc, argv, options);
  TextEncoding fileEncoding = options.utf8Files ? TextEncoding::Utf8 : TextEncoding::Cp932;
  switch (choose_mode(argc, argv)) {
    case Mode::Template:
      return print_template_to_console(console::utf8_texts() ? TextEncoding::Utf8 : fileEncoding);
    case Mode::RecordDump: {
      interrupt_cleanup::install();
      auto buffer = std::make_unique<WorkBuffer>();
      return record_dump(argc, argv, *buffer, fileEncoding, options.guessLayout) < 0 ? kFailure : kSuccess;
    }
    case Mode::Conversion: {
      interrupt_cleanup::install();
      if (names_standard_stream(argv[2])) ask_through_terminal();
      print_banner();
      return convert_files(argv, *make_state(options));
    }
    case Mode::Usage:
      break;
  }
  print_banner();
  print_usage();
  return kFailure;
}

// --help, --version and a faulty option come before any mode.
int run_options(int argc, char** argv, const LongOptions& options, const char* faulty) {
  if (faulty) {
    print_banner();
    SAY("エラー：オプション[ %s ]は使えません\n\n", faulty);
    print_usage();
    print_options();
    return kFailure;
  }
  if (options.help) {
    print_banner();
    print_usage();
    print_options();
    return kSuccess;
  }
  if (options.version) {
    print_version();
    return kSuccess;
  }
  return run_mode(argc, argv, options);
}

// A conversion into "-": its CSV takes standard output, and the console's
// texts go to standard error.
bool writes_csv_to_standard_output(int argc, char** argv, const LongOptions& options) {
  if (options.help || options.version) return false;
  return choose_mode(argc, argv) == Mode::Conversion && names_standard_stream(argv[3]);
}

}  // namespace

int run_program(int argc, char** argv) {
  LongOptions options;
  std::vector<char*> arguments;
  const char* faulty = take_long_options(argc, argv, options, arguments);
  int argumentCount = static_cast<int>(arguments.size() - 1);
  if (!faulty && writes_csv_to_standard_output(argumentCount, arguments.data(), options))
    console::set_output(stderr);
  choose_console_encoding(options.console);
  int status = run_options(argumentCount, arguments.data(), options, faulty);
  console::flush();
  return status;
}
