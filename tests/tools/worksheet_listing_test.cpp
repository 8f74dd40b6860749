/*
 * Checks the worksheet listing from the number format up to the wj2cat program. A small sheet is
 * written to a temporary directory, read back into records, and turned into CSV or a record
 * listing. The last tests go through list_worksheet and the built program, where the exit status
 * and the error text count too.
 */
#include "tools/worksheet_listing.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/cp932.h"
#include "support/process.h"
#include "support/scratch_file.h"
#include "support/stream_bytes.h"
#include "support/temp_dir.h"
#include "wj2/records.h"
#include "wj2/worksheet_file.h"

namespace {

// A small worksheet written by the program's own writers.
std::string write_sheet(const TempDir& dir) {
  // The calls follow the order of the file: BOF, range, cells, EOF, then close. Cell positions are
  // row first, then column, both from 0, so (0, 2) is C1.
  std::string path = dir.file("s.wj2");
  WorksheetFile file;
  file.start_writing(scratch_file(path), kOpenNew);
  EXPECT_EQ(write_bof(file), 0);
  EXPECT_EQ(write_range(file), 0);
  EXPECT_EQ(file.write_label(0, 0, cp932::from_utf8("山田ｼｮｳﾃﾝ"), '\''), 0);
  EXPECT_EQ(file.write_integer(0, 2, -12, 0xFF), 0);
  EXPECT_EQ(file.write_number(1, 1, 123.45, 0x82), 0);
  EXPECT_EQ(file.write_number(1, 2, 1.0 / 3.0, 0xF1), 0);
  EXPECT_EQ(file.write_blank(3, 0, 0x82), 0);
  EXPECT_EQ(file.write_label(3, 1, "a,\"b\"", '^'), 0);
  EXPECT_EQ(write_eof(file), 0);
  EXPECT_TRUE(file.close());
  return path;
}

}  // namespace

TEST(WorksheetListing, CellsAreCsvFromA1ToTheLastRowAndColumn) {
  TempDir dir;
  std::vector<WorksheetRecord> records;
  std::string error;
  ASSERT_TRUE(read_worksheet_file(write_sheet(dir), records, error)) << error;
  std::string csv;
  ASSERT_TRUE(cells_as_csv(records, csv, error)) << error;
  // Row 3 has no cell and still gets its two commas. The RANGE record of this sheet holds only
  // zeros, so the extent of four rows by three columns comes from the cells.
  EXPECT_EQ(csv,
            "山田ｼｮｳﾃﾝ,,-12\n"
            ",123.45,0.333333333333333\n"
            ",,\n"
            ",\"a,\"\"b\"\"\",\n");
}

TEST(WorksheetListing, NumbersShowTheirValueNotTheirBinaryNoise) {
  // The sum is 0.30000000000000004 as a double; fifteen significant digits bring it back to 0.3.
  EXPECT_EQ(number_field(0.1 + 0.2), "0.3");
  EXPECT_EQ(number_field(-0.0), "0");
  EXPECT_EQ(number_field(32768), "32768");
  EXPECT_EQ(number_field(-1234567.5), "-1234567.5");
  EXPECT_EQ(number_field(1e20), "1e+20");
}

TEST(WorksheetListing, RecordsAreListedWithTheirOffsets) {
  TempDir dir;
  std::vector<WorksheetRecord> records;
  std::string error;
  ASSERT_TRUE(read_worksheet_file(write_sheet(dir), records, error)) << error;
  std::string listing = records_listing(records);
  EXPECT_EQ(listing.substr(0, listing.find('\n', listing.find('\n') + 1) + 1), "000000 BOF 0601\n000006 RANGE 0 0 0 0\n");
  // Offsets are hexadecimal: 6 bytes of BOF and 12 of RANGE, each with a 4-byte header, put the
  // label at 18, which is 12 in hex.
  EXPECT_NE(listing.find("000012 LABEL A1 ff '山田ｼｮｳﾃﾝ\n"), std::string::npos) << listing;
  EXPECT_EQ(listing.substr(listing.size() - 4), "EOF\n");
}

TEST(WorksheetListing, AFileThatIsNoWorksheetIsReportedAfterItsRecords) {
  TempDir dir;
  // A whole BOF (type 0, length 2, body 0601 low byte first), then a type whose length is cut off.
  // The explicit 8 keeps the zero bytes, at which a plain C string would end.
  std::string path = dir.write("cut.wj2", std::string("\x00\x00\x02\x00\x01\x06\x0F\x00", 8));
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  EXPECT_EQ(list_worksheet(path, true, out, err), 1);
  EXPECT_EQ(stream_bytes(out), "000000 BOF 0601\n");
  EXPECT_EQ(stream_bytes(err).rfind("wj2cat: " + path + ": ", 0), 0u);
  EXPECT_EQ(list_worksheet(dir.file("missing"), false, out, err), 1);
  std::fclose(out);
  std::fclose(err);
}

TEST(WorksheetListing, Wj2catPrintsTheCsvAndChecksItsArguments) {
  TempDir dir;
  std::string wj2cat = std::string(HOSHIZU_BIN_DIR) + "/wj2cat";
  ProcessResult csv = run_process(wj2cat, {write_sheet(dir)});
  EXPECT_EQ(csv.status, 0);
  EXPECT_EQ(csv.output.substr(0, csv.output.find('\n')), "山田ｼｮｳﾃﾝ,,-12");
  ProcessResult records = run_process(wj2cat, {"--records", dir.file("s.wj2")});
  EXPECT_EQ(records.status, 0);
  EXPECT_EQ(records.output.rfind("000000 BOF 0601\n", 0), 0u);
  // Wrong arguments give 2, apart from the 1 of a file that cannot be listed.
  EXPECT_EQ(run_process(wj2cat, {}).status, 2);
  EXPECT_EQ(run_process(wj2cat, {"--cells", "x"}).status, 2);
}
