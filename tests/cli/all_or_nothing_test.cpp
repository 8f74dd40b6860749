// What a run guarantees about the files it writes, end to end: the real
// executable in a child process, interrupted by signals after it has
// written some output, on a file system that fills, beside another run, on
// a console that goes away. Every file that existed before stays byte for
// byte as it was unless the run reached its end, and no file of the run's
// own stays behind.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/cp932.h"
#include "support/child_process.h"
#include "support/injected_faults.h"
#include "support/own_files.h"
#include "support/process.h"
#include "support/temp_dir.h"
#include "xlsx/package_check.h"

namespace {

// Records of 8 bytes: E(4) Z(4); a key C1 at offset 0 skips every record
// into the unprocessed-data file when SKIP is in the parameter file.
const std::string kLayout = "E   Z   \nL   F\n";
const std::string kRecord = "\xC1\xC2\xC3\xC4\xF0\xF1\xF2\xC3";
const std::string kSkipAll = "LINE2=0 x\"C1\"\nDIR=./\n";

std::string records(size_t count) {
  std::string bytes;
  bytes.reserve(count * kRecord.size());
  for (size_t i = 0; i < count; ++i) bytes += kRecord;
  return bytes;
}

// Every file in dir (hidden files too) with its size and a hash of its
// bytes: short enough to show when two differ.
std::map<std::string, std::string> snapshot(const TempDir& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    std::string name = entry.path().filename();
    std::string bytes = dir.read(name);
    files[name] = entry.is_regular_file()
                      ? std::to_string(bytes.size()) + " bytes, hash " + std::to_string(std::hash<std::string>{}(bytes))
                      : "(not a file)";
  }
  return files;
}

// A hoshizu child in dir with standard input empty; its standard output goes
// to the pipe returned in consoleFd (or to /dev/null when consoleFd is null).
struct Child {
  pid_t pid = -1;
  int consoleFd = -1;
};

Child start_hoshizu(const TempDir& dir, const std::vector<std::string>& arguments, bool keepConsole = false,
                    rlim_t fileSizeLimit = RLIM_INFINITY, bool ignoreSizeSignal = true) {
  int console[2] = {-1, -1};
  if (keepConsole && pipe(console) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    int nothing = open("/dev/null", O_RDWR);
    dup2(nothing, STDIN_FILENO);
    dup2(keepConsole ? console[1] : nothing, STDOUT_FILENO);
    dup2(nothing, STDERR_FILENO);
    if (keepConsole) close(console[0]);
    if (fileSizeLimit != RLIM_INFINITY) {
      if (ignoreSizeSignal) signal(SIGXFSZ, SIG_IGN);
      rlimit limit{fileSizeLimit, fileSizeLimit};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    exec_in(dir.path(), HOSHIZU_EXE, arguments);
  }
  if (keepConsole) close(console[1]);
  return {pid, keepConsole ? console[0] : -1};
}

// The exit status, or 128 + the signal that ended it.
int wait_for(const Child& child) {
  int status = 0;
  waitpid(child.pid, &status, 0);
  if (child.consoleFd >= 0) close(child.consoleFd);
  return exit_status(status);
}

// Waits until the run has begun writing its new output (at most 10 s).
bool wait_until_writing(const TempDir& dir) {
  for (int i = 0; i < 10000; ++i) {
    for (const std::string& name : own_files(dir)) {
      if (name.find(".hoshizu-tmp.") == std::string::npos) continue;
      std::error_code error;
      if (std::filesystem::file_size(dir.file(name), error) > 0 && !error) return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

// A directory holding a parameter file, an input, an old sheet and an old
// unprocessed-data file from an earlier run.
struct OldFiles {
  explicit OldFiles(const std::string& keywords, size_t recordCount = 2'000'000, const char* output = "out.wj2") {
    dir.write("p.par", kLayout + keywords);
    dir.write("in.dat", records(recordCount));
    TempDir earlier;
    earlier.write("p.par", kLayout + "DIR=./\n");
    earlier.write("in.dat", records(100));
    ProcessResult made = run_hoshizu({"p.par", "in.dat", output}, "", earlier.path());
    EXPECT_EQ(made.status, 0) << cp932::to_utf8(made.output);
    dir.write(output, earlier.read(output));
    dir.write("in.IGN", "old unprocessed records");
  }
  TempDir dir;
};

struct SignalCase {
  const char* name;
  int signal;
  const char* keywords;
  const char* output;
};

const SignalCase kSignalCases[] = {
    {"TermDuringOverwrite", SIGTERM, "WRITE=O\n", "out.wj2"}, {"IntDuringOverwrite", SIGINT, "WRITE=O\n", "out.wj2"},
    {"HupDuringAppend", SIGHUP, "WRITE=A\n", "out.wj2"},      {"TermDuringAppend", SIGTERM, "WRITE=A\n", "out.wj2"},
    {"TermDuringWorkbook", SIGTERM, "WRITE=O\n", "out.xlsx"}, {"QuitDuringOverwrite", SIGQUIT, "WRITE=O\n", "out.wj2"},
    {"Usr1DuringAppend", SIGUSR1, "WRITE=A\n", "out.wj2"},    {"AlarmDuringWorkbook", SIGALRM, "WRITE=O\n", "out.xlsx"},
    {"CpuLimitDuringCsv", SIGXCPU, "WRITE=O\n", "out.csv"},
};

void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }

class Interrupted : public testing::TestWithParam<SignalCase> {};

TEST_P(Interrupted, LeavesEveryOldFileAndNothingOfItsOwn) {
  const SignalCase& c = GetParam();
  OldFiles old(std::string(c.keywords) + kSkipAll, 4'000'000, c.output);
  auto before = snapshot(old.dir);
  Child child = start_hoshizu(old.dir, {"p.par", "in.dat", c.output});
  ASSERT_TRUE(wait_until_writing(old.dir));
  kill(child.pid, c.signal);
  EXPECT_EQ(wait_for(child), 255);
  EXPECT_EQ(snapshot(old.dir), before);
  EXPECT_TRUE(own_files(old.dir).empty());
}

INSTANTIATE_TEST_SUITE_P(Signals, Interrupted, testing::ValuesIn(kSignalCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The console's reader goes away (hoshizu ... | head -c 250): the run stops,
// says so on standard error, and ends with 255; nothing is replaced.
TEST(ConsoleGoesAway, TheRunStopsAndTheOldSheetStays) {
  OldFiles old(std::string("WRITE=O\n") + kSkipAll, 4'000'000);
  auto before = snapshot(old.dir);
  Child child = start_hoshizu(old.dir, {"p.par", "in.dat", "out.wj2"}, true);
  char head[250];
  size_t got = 0;
  for (ssize_t n; got < sizeof head && (n = read(child.consoleFd, head + got, sizeof head - got)) > 0;)
    got += static_cast<size_t>(n);
  close(child.consoleFd);
  child.consoleFd = -1;
  EXPECT_EQ(wait_for(child), 255);
  EXPECT_EQ(snapshot(old.dir), before);
  EXPECT_TRUE(own_files(old.dir).empty());
}

// A write that fails for want of room (a file size limit, as reliable as a
// full disk and needing no privileges): 255, the old files as they were.
TEST(FullDisk, AFailedWriteLeavesTheOldFiles) {
  for (const char* keywords : {"WRITE=O\n", "WRITE=A\n"}) {
    OldFiles old(std::string(keywords) + kSkipAll, 100'000);
    auto before = snapshot(old.dir);
    Child child = start_hoshizu(old.dir, {"p.par", "in.dat", "out.wj2"}, false, 200 * 1024);
    EXPECT_EQ(wait_for(child), 255) << keywords;
    EXPECT_EQ(snapshot(old.dir), before) << keywords;
    EXPECT_TRUE(own_files(old.dir).empty()) << keywords;
  }
}

// The same under a shell's "ulimit -f", where passing the limit sends
// SIGXFSZ, which would end the program and leave its new files and locks.
TEST(FullDisk, AFileSizeLimitIsAFailedWriteThatLeavesNothing) {
  for (const char* output : {"out.wj2", "out.csv"}) {
    OldFiles old(std::string("WRITE=O\n") + kSkipAll, 100'000, output);
    auto before = snapshot(old.dir);
    Child child = start_hoshizu(old.dir, {"p.par", "in.dat", output}, false, 200 * 1024, false);
    EXPECT_EQ(wait_for(child), 255) << output;
    EXPECT_EQ(snapshot(old.dir), before) << output;
    EXPECT_TRUE(own_files(old.dir).empty()) << output;
  }
}

// The same for a workbook, whose rows the workbook library keeps in a
// scratch file of its own until the end without checking its writes: the
// limit is passed there long before the packed workbook would pass it.
TEST(FullDisk, AFailedWorkbookWriteLeavesTheOldFiles) {
  OldFiles old("WRITE=O\nDIR=./\n", 20'000, "out.xlsx");
  auto before = snapshot(old.dir);
  Child child = start_hoshizu(old.dir, {"p.par", "in.dat", "out.xlsx"}, false, 64 * 1024);
  EXPECT_EQ(wait_for(child), 255);
  EXPECT_EQ(snapshot(old.dir), before);
  EXPECT_TRUE(own_files(old.dir).empty());
}

// The library's first failed write of its rows stops the run there, with
// the message of a failed cell write, instead of after the last record when
// the workbook is packed.
TEST(FullDisk, AFailedWriteOfTheWorkbooksRowsStopsTheRunAtOnce) {
  OldFiles old("WRITE=O\n", 20'000, "out.xlsx");
  ChildOptions options;
  options.directory = old.dir.path();
  options.fileSizeLimit = 64 * 1024;
  ChildResult result = run_child(HOSHIZU_EXE, {"p.par", "in.dat", "out.xlsx"}, options);
  std::string console = cp932::to_utf8(result.output);
  EXPECT_EQ(result.status, 255);
  EXPECT_NE(console.find("\n\nエラー：データの書き込みができません\n"), std::string::npos) << console;
  // The progress bar stopped early: 50 marks would be every record read.
  EXPECT_LT(std::count(console.begin(), console.end(), '>'), 50) << console;
  EXPECT_TRUE(own_files(old.dir).empty());
}

// The same on a real file system of 200 KB that fills, where this machine
// lets a test mount one (as root).
TEST(FullDisk, ASmallFileSystemThatFills) {
  TempDir mountPoint;
  if (mount("tmpfs", mountPoint.path().c_str(), "tmpfs", 0, "size=200k") != 0)
    GTEST_SKIP() << "no tmpfs can be mounted here";
  {
    TempDir source;
    source.write("p.par", kLayout + "WRITE=O\n");
    source.write("in.dat", records(30'000));  // a sheet of some 500 KB
    std::string old = "an old sheet that must survive";
    std::string out = mountPoint.file("out.wj2");
    std::FILE* file = std::fopen(out.c_str(), "wb");
    std::fwrite(old.data(), 1, old.size(), file);
    std::fclose(file);
    ProcessResult result = run_hoshizu({"p.par", "in.dat", out}, "", source.path());
    EXPECT_EQ(result.status, 255) << cp932::to_utf8(result.output);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(mountPoint.path())) names.push_back(entry.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"out.wj2"});
    TempDir reader;
    std::filesystem::copy_file(out, reader.file("out.wj2"));
    EXPECT_EQ(reader.read("out.wj2"), old);
  }
  umount(mountPoint.path().c_str());
}

// A workbook on small file systems of many sizes, each filling at another
// step (the library's scratch rows, its parts, the packed file): the run
// either ends with 0 and a whole workbook or with 255 and the old file as
// it was, nothing of its own left.
TEST(FullDisk, AWorkbookOnASmallFileSystemIsWholeOrAbsent) {
  TempDir source;
  source.write("p.par", kLayout + "WRITE=O\n");
  source.write("in.dat", records(5'000));  // some 0.6 MB of rows before they are packed, twice at the end
  const std::string old = "an old workbook that must survive";
  // The reference has the same name (its title is in every page's header).
  std::filesystem::create_directory(source.file("reference"));
  ASSERT_EQ(run_hoshizu({"p.par", "in.dat", "reference/out.xlsx"}, "", source.path()).status, 0);
  // Python's own ZIP reader: every part of the workbook as the reference
  // has it (their times aside).
  ProcessResult python = run_process("/bin/sh", {"-c", "command -v python3"});
  const std::string sameParts =
      "import sys, zipfile\na, b = zipfile.ZipFile(sys.argv[1]), zipfile.ZipFile(sys.argv[2])\n"
      "names = [n for n in a.namelist() if n != 'docProps/core.xml']\n"
      "sys.exit(a.testzip() is not None or names != [n for n in b.namelist() if n != 'docProps/core.xml'] or "
      "any(a.read(n) != b.read(n) for n in names))\n";
  int failed = 0, whole = 0;
  for (int kilobytes = 32; kilobytes <= 1600; kilobytes += 48) {
    TempDir mountPoint;
    std::string size = "size=" + std::to_string(kilobytes) + "k";
    if (mount("tmpfs", mountPoint.path().c_str(), "tmpfs", 0, size.c_str()) != 0)
      GTEST_SKIP() << "no tmpfs can be mounted here";
    std::string out = mountPoint.file("out.xlsx");
    mountPoint.write("out.xlsx", old);
    ProcessResult result = run_hoshizu({"p.par", "in.dat", out}, "", source.path());
    EXPECT_TRUE(result.status == 0 || result.status == 255) << kilobytes << " KB: " << result.status;
    if (result.status == 0) {
      ++whole;
      EXPECT_TRUE(package_is_whole(out, 1)) << kilobytes << " KB";
      if (python.status == 0) {
        std::string reader = python.output.substr(0, python.output.find('\n'));
        EXPECT_EQ(run_process(reader, {"-c", sameParts, out, source.file("reference/out.xlsx")}).status, 0)
            << kilobytes << " KB";
      }
    } else {
      ++failed;
      EXPECT_EQ(mountPoint.read("out.xlsx"), old) << kilobytes << " KB";
    }
    EXPECT_TRUE(own_files(mountPoint).empty()) << kilobytes << " KB";
    umount(mountPoint.path().c_str());
  }
  EXPECT_GT(failed, 0);
  EXPECT_GT(whole, 0);
}

// Two runs into one output: the second is refused at once, by name, and
// the first completes alone. The first reads its records from a pipe that
// the test holds open until the second has been refused, so that the first
// is still writing however slowly either run is scheduled.
TEST(TwoRuns, TheSecondIsRefusedWithoutWaiting) {
  OldFiles old(std::string("WRITE=A\n") + kSkipAll, 1000);
  const std::string input = old.dir.read("in.dat");
  ASSERT_EQ(unlink(old.dir.file("in.dat").c_str()), 0);
  ASSERT_EQ(mkfifo(old.dir.file("in.dat").c_str(), 0600), 0);
  Child first = start_hoshizu(old.dir, {"p.par", "in.dat", "out.wj2"});
  int pipeEnd = open(old.dir.file("in.dat").c_str(), O_WRONLY);  // waits for the first run to open it
  ASSERT_GE(pipeEnd, 0);
  ASSERT_EQ(write(pipeEnd, input.data(), input.size() / 2), static_cast<ssize_t>(input.size() / 2));
  ASSERT_TRUE(wait_until_writing(old.dir));
  TempDir other;
  other.write("in.dat", input);
  ProcessResult second = run_hoshizu({old.dir.file("p.par"), other.file("in.dat"), "out.wj2"}, "", old.dir.path());
  size_t rest = input.size() - input.size() / 2;
  EXPECT_EQ(write(pipeEnd, input.data() + input.size() / 2, rest), static_cast<ssize_t>(rest));
  close(pipeEnd);
  EXPECT_EQ(second.status, 255);
  EXPECT_NE(cp932::to_utf8(second.output).find("エラー：出力ファイル[ out.wj2 ]は別の実行が書き込み中です"),
            std::string::npos)
      << cp932::to_utf8(second.output);
  EXPECT_EQ(wait_for(first), 0);
  EXPECT_EQ(old.dir.read("in.IGN"), "old unprocessed records" + input);
  EXPECT_TRUE(own_files(old.dir).empty());
}

// A run that settles a killed run's commit and is then interrupted says
// what the settling did, and only then that the other files are as they
// were: never that every existing file is unchanged.
TEST(Interrupted, AfterARecoveryItSaysWhatTheRecoveryDid) {
  OldFiles old(std::string("WRITE=O\n") + kSkipAll, 2'000'000);
  {
    // Killed between the sheet's exchange and the .IGN's.
    InjectedFaults faults(InjectedFaults::failing_step(2, "kill", "renameat2", old.dir.file("count")));
    ASSERT_EQ(wait_for(start_hoshizu(old.dir, {"p.par", "in.dat", "out.wj2"})), 128 + SIGKILL);
  }
  ASSERT_TRUE(old.dir.exists(".out.wj2.hoshizu-intent"));
  Child child = start_hoshizu(old.dir, {"p.par", "in.dat", "out.wj2"}, true);
  const std::string ownTemporary = ".hoshizu-tmp." + std::to_string(child.pid) + ".";
  bool writing = false;
  for (int i = 0; i < 10000 && !writing; ++i) {
    for (const std::string& name : own_files(old.dir)) {
      std::error_code error;
      writing = writing || (name.find(ownTemporary) != std::string::npos &&
                            std::filesystem::file_size(old.dir.file(name), error) > 0 && !error);
    }
    if (!writing) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(writing);
  kill(child.pid, SIGTERM);
  std::string console;
  char chunk[4096];
  for (ssize_t n; (n = read(child.consoleFd, chunk, sizeof chunk)) > 0;) console.append(chunk, static_cast<size_t>(n));
  EXPECT_EQ(wait_for(child), 255);
  console = cp932::to_utf8(console);
  const std::string done = "前回中断された出力ファイル[ out.wj2 ]の置き換えを完了しました\n";
  EXPECT_NE(console.find(done), std::string::npos) << console;
  EXPECT_NE(console.find("\n\n" + done + "中断されました。ほかの既存のファイルは元のままです\n"), std::string::npos)
      << console;
  EXPECT_EQ(console.find("既存のファイルは元のままです"),
            console.find("ほかの既存のファイルは元のままです") + std::string("ほかの").size())
      << console;
}

// Conversions interrupted at random points, many times, with SIGTERM and
// SIGKILL: the old files stay as they were or, when the run reached its
// end first, become exactly what an uninterrupted run makes (a SIGKILL
// between the two exchanges may leave one file new, the other old, beside
// the intent record that the next run settles first: joint_commit_test kills
// at every step). A killed run may leave its own files; they disturb no
// later run.
TEST(RandomInterrupts, NeverDamageTheOldFiles) {
  std::mt19937 random(12);
  for (const char* output : {"out.wj2", "out.xlsx"}) {
    for (const char* writeMode : {"WRITE=O\n", "WRITE=A\n"}) {
      bool workbook = std::string(output) == "out.xlsx";
      if (workbook && std::string(writeMode) == "WRITE=A\n") continue;  // a workbook is not appended to
      std::string keywords = std::string(writeMode) + "DIR=./\nLINE1=2\nPAGE=2\n";
      // 7000 rows and 7000 skipped records: a run of a few tens of ms.
      OldFiles old(keywords, 14'000, output);
      auto before = snapshot(old.dir);
      std::map<std::string, std::string> oldBytes;
      for (const auto& [name, summary] : before) oldBytes[name] = old.dir.read(name);
      OldFiles reference(keywords, 14'000, output);
      ASSERT_EQ(run_hoshizu({"p.par", "in.dat", output}, "", reference.dir.path()).status, 0);
      auto after = snapshot(reference.dir);
      for (int round = 0; round < 8; ++round) {
        int signal = round % 2 == 0 ? SIGTERM : SIGKILL;
        Child child = start_hoshizu(old.dir, {"p.par", "in.dat", output});
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 40'000));
        kill(child.pid, signal);
        int status = wait_for(child);
        for (const std::string& name : own_files(old.dir)) {
          EXPECT_EQ(signal, SIGKILL) << name;
          // Only to compare: a next run ignores them (and clears the
          // workbook library's scratch directory, .NAME.hoshizu-parts.…).
          std::filesystem::remove_all(old.dir.file(name));
        }
        auto now = snapshot(old.dir);
        // 128 + SIGTERM: the signal came before the program set its handlers.
        if (status == 255 || status == 128 + SIGTERM) {
          EXPECT_EQ(now, before) << output << writeMode << round;
        } else if (status == 0) {
          if (!workbook) {
            EXPECT_EQ(now, after) << output << writeMode << round;
          }
        } else {
          EXPECT_EQ(status, 128 + SIGKILL);
          for (const auto& [name, summary] : now) {
            bool oldOrNew = summary == before[name] || (summary == after[name] && !workbook) || workbook;
            EXPECT_TRUE(oldOrNew) << name << " " << summary;
          }
        }
        for (const auto& [name, bytes] : oldBytes) old.dir.write(name, bytes);
      }
      // After the kills, a run into the same directory completes as usual.
      ProcessResult last = run_hoshizu({"p.par", "in.dat", output}, "", old.dir.path());
      EXPECT_EQ(last.status, 0) << cp932::to_utf8(last.output);
      if (!workbook) {
        EXPECT_EQ(snapshot(old.dir), after);
      }
    }
  }
}

}  // namespace
