/*
 * Runs the mode chosen from the arguments and turns its outcome into the exit status. A conversion
 * passes one ProgramState through its stages: the parameter file fills the definition, widths and
 * record length are derived from it, the gaiji table is loaded, and the run uses them all. The
 * first failing stage ends the sequence.
 */
#include "frame/program.h"

#include <memory>

#include "definition/parameter_reader.h"
#include "frame/mode.h"
#include "frame/program_state.h"
#include "frame/row_extent.h"
#include "frame/usage.h"
#include "platform/console.h"
#include "platform/interrupt_cleanup.h"
#include "platform/path.h"
#include "run/row_assembly.h"
#include "run/run_loop.h"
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

// The conversion stages in their order; each reports its own failure.
int convert_files(char** argv, ProgramState& state) {
  ConversionDefinition& definition = state.definition;
  if (read_parameter_file(argv[1], definition, state.columnWidths, state.workBuffer) != 0) return kFailure;
  // These steps read the definition, so they must follow the parameter file reader.
  if (definition.deriveColumnWidths) fill_default_widths(definition, state.columnWidths);
  state.widestRow = check_widest_row(definition);
  // Only a negative value is a failure; 0 means there is no layout and passes.
  if (state.widestRow < 0) return kFailure;
  definition.recordLength = compute_record_length(definition);
  if (load_gaiji(gaiji_path(argv[0]), state.gaijiTable) < 0) return kFailure;
  // choose_mode returns Conversion only for exactly three arguments, so these entries exist.
  const ConversionPaths paths{argv[1], argv[2], argv[3]};
  const ConversionSetup setup{definition, state.columnWidths, state.gaijiTable, state.widestRow};
  return run_conversion(paths, setup, state.workBuffer) == 0 ? kSuccess : kFailure;
}

}  // namespace

int run_program(int argc, char** argv) {
  // Usage leaves this value alone, so a command line that fits no mode exits with 255.
  int status = kFailure;
  switch (choose_mode(argc, argv)) {
    case Mode::Template:
      // No banner here, because the template is meant to be redirected into a parameter file.
      print_template(console::output());
      status = kSuccess;
      break;
    case Mode::RecordDump: {
      auto buffer = std::make_unique<WorkBuffer>();
      status = record_dump(argc, argv, *buffer) < 0 ? kFailure : kSuccess;
      break;
    }
    case Mode::Conversion: {
      interrupt_cleanup::install();
      print_banner();
      auto state = std::make_unique<ProgramState>();
      status = convert_files(argv, *state);
      break;
    }
    case Mode::Usage:
      print_banner();
      print_usage();
      break;
  }
  // Every mode comes through here, so buffered messages are written before the status is returned.
  console::flush();
  return status;
}
