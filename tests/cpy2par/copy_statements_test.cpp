// COPY statements: members found in the include folders, REPLACING applied,
// nested members expanded; a member that is missing or includes itself
// refused at the COPY statement's file and line.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "copybook_support.h"
#include "support/process.h"
#include "support/temp_dir.h"

namespace {

using copybook::fixed;

// Folders of members beside the copybook: first/ and second/, and
// second/PAYLIB/ for COPY ... OF PAYLIB.
struct Library {
  TempDir dir;
  Library() {
    for (const char* folder : {"first", "second", "second/PAYLIB"}) ::mkdir(dir.file(folder).c_str(), 0755);
  }
  void member(const std::string& path, const std::vector<std::string>& code) const { dir.write(path, fixed(code)); }
  copybook::Generated generate(const std::vector<std::string>& code, std::vector<std::string> folders = {}) const {
    CopybookRequest request = copybook::request(SourceForm::Fixed, "", "", dir.file("book.cpy"));
    if (folders.empty()) folders = {"first", "second"};
    for (const std::string& folder : folders) request.includeFolders.push_back(dir.file(folder));
    dir.write("book.cpy", fixed(code));
    return copybook::generate(fixed(code), request);
  }
};

// The parameter file of a copybook written out in full, named as the
// copybook with the COPY statements is.
std::string inline_text(const Library& library, const std::vector<std::string>& code) {
  CopybookRequest request = copybook::request(SourceForm::Fixed, "", "", library.dir.file("book.cpy"));
  copybook::Generated generated = copybook::generate(fixed(code), request);
  EXPECT_TRUE(generated.ok) << generated.errors;
  return generated.text;
}

}  // namespace

TEST(CopyStatements, GiveTheFileOfTheCopybookWithTheMembersWrittenIn) {
  Library library;
  library.member("first/HEADER.cpy", {"05 H-TYPE PIC X(2).", "COPY stamp."});
  library.member("second/stamp.cbl", {"05 H-DATE PIC 9(8)."});
  library.member("second/header.cpy", {"05 WRONG PIC X."});  // first/ is searched first
  library.member("second/PAYLIB/AMOUNTS", {"05 :P:-AMOUNT PIC S9(7)V99 COMP-3.", "05 :P:-COUNT PIC 9(3).",
                                           "05 OLD-NAME PIC X(4).", "05 NOTE-OLD PIC X(2) VALUE 'OLD'."});
  copybook::Generated generated = library.generate(
      {"01 R.", "   COPY HEADER.", "   COPY amounts OF PAYLIB", "      REPLACING ==:P:== BY ==PAY==",
       "      ==PIC X(4)== BY ==PIC X(6)==", "      LEADING ==OLD== BY ==NEW==", "      TRAILING ==-OLD== BY ==-TXT==.",
       "   05 TAIL PIC X."});
  ASSERT_TRUE(generated.ok) << generated.errors;
  EXPECT_EQ(generated.errors, "");
  EXPECT_EQ(generated.text,
            inline_text(library, {"01 R.", "05 H-TYPE PIC X(2).", "05 H-DATE PIC 9(8).",
                                  "05 PAY-AMOUNT PIC S9(7)V99 COMP-3.", "05 PAY-COUNT PIC 9(3).",
                                  "05 NEW-NAME PIC X(6).", "05 NOTE-TXT PIC X(2) VALUE 'OLD'.", "05 TAIL PIC X."}));
}

TEST(CopyStatements, AFaultIsNamedAtItsFileAndLine) {
  Library library;
  library.member("first/loop.cpy", {"05 A PIC X.", "COPY LOOP2."});
  library.member("first/loop2.cpy", {"05 B PIC X.", "COPY LOOP."});
  library.member("first/self.cpy", {"COPY self."});
  library.member("first/bad.cpy", {"05 A PIC X.", "05 B PIC Q."});
  // Members without a line end are refused at their first line as soon as it
  // is too long: a sparse file of a gigabyte of zeros is not read whole.
  library.dir.write("first/long.cpy", std::string(70000, 'A'));
  library.dir.write("first/zeros.cpy", "");
  ASSERT_EQ(::truncate(library.dir.file("first/zeros.cpy").c_str(), 1L << 30), 0);
  std::string first = library.dir.file("first/");
  struct Case {
    std::vector<std::string> code;
    std::string errors;
  };
  for (const Case& c : {
           Case{{"01 R.", "COPY NONE."},
                "book.cpy:2: COPY member NONE is not found: it is in none of the folders "
                "given with -I\n"},
           Case{{"01 R.", "COPY LOOP."}, first + "loop2.cpy:2: COPY LOOP includes itself (" + first + "loop.cpy)\n"},
           Case{{"01 R.", "05 X PIC X.", "COPY SELF."},
                first + "self.cpy:1: COPY self includes itself (" + first + "self.cpy)\n"},
           Case{{"01 R.", "COPY BOOK."},
                "book.cpy:2: COPY BOOK includes itself (" + library.dir.file("./book.cpy") + ")\n"},
           Case{{"01 R.", "COPY BAD."},
                first + "bad.cpy:2: bad PICTURE Q: the character 'Q' has no meaning in a "
                        "picture\n"},
           Case{{"01 R.", "COPY ZEROS."}, first + "zeros.cpy:1: the line is longer than 65536 bytes\n"},
           Case{{"01 R.", "COPY LONG."}, first + "long.cpy:1: the line is longer than 65536 bytes\n"},
           Case{{"01 R.", "COPY BAD REPLACING ==A== ==B==."}, "book.cpy:2: REPLACING needs BY\n"},
           Case{{"01 R.", "COPY BAD"}, "book.cpy:2: a COPY statement ends with a period\n"},
       }) {
    copybook::Generated generated = library.generate(c.code, {"first", "."});  // "." holds book.cpy itself
    EXPECT_FALSE(generated.ok);
    std::string errors = generated.errors;
    std::string book = library.dir.file("book.cpy");
    if (errors.rfind(book, 0) == 0) errors.replace(0, book.size(), "book.cpy");
    EXPECT_EQ(errors, c.errors);
  }
}

// The real program: -I folders in order, and a refusal that leaves an
// existing output as it was, with the fault status.
TEST(CopyStatements, TheProgramTakesIncludeFoldersAndRefusesAMissingMember) {
  Library library;
  library.member("second/PART.cpy", {"05 B PIC S9(3) COMP-3."});
  library.dir.write("book.cpy", fixed({"01 R.", "05 A PIC X.", "COPY PART."}));
  library.dir.write("old.par", "old\n");
  auto run = [&](const std::string& arguments) {
    return run_process("/bin/sh", {"-c", "cd '" + library.dir.path() + "' && '" + std::string(HOSHIZU_BIN_DIR) +
                                             "/cpy2par' book.cpy " + arguments + " 2>&1"});
  };
  ProcessResult found = run("-I first -Isecond");
  EXPECT_EQ(found.status, 0) << found.output;
  EXPECT_EQ(found.output.rfind("EP \nL\n", 0), 0u) << found.output;
  ProcessResult missing = run("-I first -o old.par");
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.output, "book.cpy:3: COPY member PART is not found: it is in none of the folders given with -I\n");
  EXPECT_EQ(library.dir.read("old.par"), "old\n");
}
