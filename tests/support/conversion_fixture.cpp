/*
 * Runs conversions in the fixture's own directory and builds the console texts expected of them,
 * each longer text from the shorter one it begins with.
 */
#include "support/conversion_fixture.h"

ProcessResult ConversionRun::convert(const std::string& parameterFile, const std::string& input,
                                     const std::string& keys) {
  dir_.write("p.par", parameterFile);
  dir_.write("in.dat", input);
  return run({"p.par", "in.dat", "out.wj2"}, keys);
}

ProcessResult ConversionRun::run(const std::vector<std::string>& arguments, const std::string& keys) {
  return run_hoshizu(arguments, keys, dir_.path());
}

std::string banner_text() {
  return "HOSHIZU Format Converter Version 1.20\n"
         "EBCDIC/JEF 固定長レコード → Lotus 1-2-3 WJ2 ワークシート\n"
         "\n";
}

std::string started_run_text() {
  return banner_text() +
         "\n   10   20   30   40   50   60   70   80   90  100(%)\n"
         "----+----+----+----+----+----+----+----+----+----+\n";
}

// The 50 marks fill the width of the ruler line above them. The result is UTF-8, while the
// program's piped output is CP932, so one of them must be converted before a comparison.
std::string finished_run_text(long recordsRead, int rowsWritten) {
  return started_run_text() + std::string(50, '>') + "  done\n\n読み込みレコード数 [ " + std::to_string(recordsRead) +
         " ]     出力レコード数 [ " + std::to_string(rowsWritten) + " ]\n";
}

std::string row_limit_hint_text() {
  return "ヒント：ワークシート（WJ2）は 8192 行までです。出力ファイル名を .xlsx または .csv "
         "にすると、もっと多くの行を書き出せます\n";
}
