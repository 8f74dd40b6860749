// Valid fields keep their cells: records of random fields of every type
// (text without zero codes, JIS X 0208 kanji, zoned, packed and binary
// numbers and number texts that follow the reading rules, at most six
// decimals and 15 digits) under eight layouts and header items of every
// type convert to exactly the worksheet, and list to exactly the CSV text,
// that the program made of them before zoned and N fields were read by the
// rules, but for the N texts with a minus sign after their digits, which
// read negative since (121 cells, each the negative of the earlier one).
// valid_fields/make_corpus.py made the records; fields.wj2 and fields.csv
// are that output, console.txt the lines this build prints after its
// counts.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/cp932.h"
#include "support/conversion_fixture.h"
#include "support/process.h"

namespace {

const std::string kCorpus = std::string(HOSHIZU_SOURCE_DIR) + "/tests/run/valid_fields/";

std::string corpus_file(const std::string& name) {
  std::ifstream in(kCorpus + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(ValidFields, ConvertToTheSameWorksheetAndListToTheSameCsv) {
  std::string input = corpus_file("fields.dat");
  ASSERT_EQ(input.size(), 160u * 160u);
  ConversionRun run;
  ProcessResult result = run.convert(corpus_file("fields.par"), input);
  ASSERT_EQ(result.status, 0) << cp932::to_utf8(result.output);
  EXPECT_EQ(cp932::to_utf8(result.output), finished_run_text(160, 160) + corpus_file("console.txt"));
  std::string expected = corpus_file("fields.wj2");
  ASSERT_EQ(expected.size(), 75434u);
  EXPECT_TRUE(run.sheet() == expected) << "the worksheet differs from the earlier build's";
  ProcessResult csv = run_process(std::string(HOSHIZU_BIN_DIR) + "/wj2cat", {run.dir().file("out.wj2")});
  ASSERT_EQ(csv.status, 0);
  EXPECT_TRUE(csv.output == corpus_file("fields.csv")) << "the CSV text differs from the earlier build's";
  // No value has more than 15 digits: a CSV output is the mark and that listing.
  ASSERT_EQ(run.run({"p.par", "in.dat", "out.csv"}).status, 0);
  EXPECT_TRUE(run.dir().read("out.csv") == "\xEF\xBB\xBF" + corpus_file("fields.csv")) << "the CSV output differs";
}
