// The /D record dump, run through the real executable on real files.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/cp932.h"
#include "platform/file_lock.h"
#include "support/child_process.h"
#include "support/process.h"
#include "support/own_files.h"
#include "support/temp_dir.h"
#include "tools/template_printer.h"
#include "support/stream_bytes.h"

namespace {

std::string sj(const std::string& utf8) { return cp932::from_utf8(utf8); }

const std::string kInputPrompt = sj("入力ファイル名     ( Ex. abc.bin ): ");
const std::string kLengthPrompt = sj("レコード長         ( Ex. 55 )     : ");
const std::string kNumberPrompt = sj("レコード番号       ( Ex. 1 )      : ");
const std::string kSkeletonPrompt = sj("出力ファイル名     ( Ex. def.par ): ");
const std::string kSkeletonAlonePrompt = sj("出力ファイル名     ( Ex. def.par) : ");
const std::string kPartialQuestion =
    sj("ﾌｧｲﾙの長さがﾚｺｰﾄﾞ長の整数倍になっていません  処理を続けますか？  ( Y/N ) : ");
const std::string kPartialCancelled = sj("キャンセルされました\n");
const std::string kCancelled = sj("\nキャンセルされました\n");
const std::string kTooShort = sj("指定されたレコード域がファイルの長さを越えています\n");
const std::string kNameTooLong = sj("エラー：ファイル名が長すぎます  (Max 259 バイト)\n");

// The record of the dump's own example: 0xC1 0xC2 0x40 0xF1 0xF2 0x0D.
const std::string kSixBytes = "\xC1\xC2\x40\xF1\xF2\x0D";

// Two spellings of ./abc.bin: 259 bytes (the longest name taken) and 260.
const std::string kName259 = [] { std::string s; for (int i = 0; i < 126; ++i) s += "./"; return s + "abc.bin"; }();
const std::string kName260 = [] { std::string s; for (int i = 0; i < 126; ++i) s += "./"; return s + "/abc.bin"; }();

std::string written(const std::string& name) { return sj("\nファイル[ " + name + " ]に書き込まれました\n"); }
std::string overwrite_question(const std::string& name) {
  return sj("すでに[ " + name + " ]があります  ( [O]..上書  [ESC]..ｷｬﾝｾﾙ ) : ");
}
std::string not_a_number(const std::string& word) { return sj("エラー：数値を入力してください  [ " + word + " ]\n"); }
std::string bad_length(const std::string& length) {
  return sj("エラー：レコード長は 1 ～ 8191 で指定してください  [ " + length + " ]\n");
}

// The comment block and template that follow the three record lines.
std::string skeleton_tail(const std::string& input, int length, long number) {
  return ";\n" + sj(";   入力ファイル名：") + input + "\n" + sj(";   レコード長　　：") + std::to_string(length) +
         "\n" + sj(";   レコード番号　：") + std::to_string(number) + "\n;\n" + template_bytes();
}

std::string six_byte_skeleton(const std::string& input) {
  return "      \nCC4FF0\n12012D\n" + skeleton_tail(input, 6, 1);
}

// A file of the bytes 0, 1, 2, ... (mod 256), so every record differs.
std::string counting_bytes(size_t size) {
  std::string bytes;
  for (size_t i = 0; i < size; ++i) bytes += static_cast<char>(i * 7 % 256);
  return bytes;
}

std::string hex_digits(const std::string& record, int shift) {
  std::string digits;
  for (unsigned char byte : record) digits += "0123456789ABCDEF"[(byte >> shift) & 0xF];
  return digits;
}

std::string expected_skeleton(const std::string& record, const std::string& input, int length, long number) {
  return std::string(record.size(), ' ') + "\n" + hex_digits(record, 4) + "\n" + hex_digits(record, 0) + "\n" +
         skeleton_tail(input, length, number);
}

std::vector<std::string> dump_arguments(std::vector<std::string> values) {
  values.insert(values.begin(), "/D");
  return values;
}

}  // namespace

TEST(RecordDump, SixByteRecordGivenInFullWritesTheExactSkeleton) {
  TempDir dir;
  dir.write("abc.bin", kSixBytes);
  ProcessResult result = run_hoshizu({"/D", "abc.bin", "6", "1", "def.par"}, "", dir.path());
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output, written("def.par"));
  EXPECT_EQ(dir.read("def.par"), six_byte_skeleton("abc.bin"));
}

// How many values follow /D decides what is asked; a bad answer asks again.
TEST(RecordDump, ValuesMissingFromTheCommandLineAreAsked) {
  struct Case {
    const char* what;
    std::vector<std::string> arguments;
    std::string input;
    std::string consoleBefore;  // console bytes before the closing message
    std::string inputName = "abc.bin";
  };
  const Case cases[] = {
      {"none given", {"/D"}, "abc.bin\n6\n1\ndef.par\n",
       kInputPrompt + kLengthPrompt + kNumberPrompt + kSkeletonPrompt + "\n"},
      {"input given", {"/d", "abc.bin"}, "6 1 def.par", kLengthPrompt + kNumberPrompt + kSkeletonPrompt + "\n"},
      {"input and length given, CR LF answers", {"/D", "abc.bin", "6"}, "1\r\ndef.par\r\n",
       kNumberPrompt + kSkeletonPrompt + "\n"},
      {"only the skeleton asked", {"/D", "abc.bin", "6", "1"}, "def.par\n", kSkeletonAlonePrompt + "\n"},
      {"all four given", {"/D", "abc.bin", "6", "1", "def.par"}, "", ""},
      {"further arguments ignored", {"/D", "abc.bin", "6", "1", "def.par", "more", "x"}, "", ""},
      {"a length that is not a number is asked again", {"/D", "abc.bin"}, "x\n6x\n6\n1\ndef.par\n",
       kLengthPrompt + not_a_number("x") + kLengthPrompt + not_a_number("6x") + kLengthPrompt + kNumberPrompt +
           kSkeletonPrompt + "\n"},
      {"a record number that is not a number is asked again", {"/D", "abc.bin", "6"}, "one\n+1\ndef.par\n",
       kNumberPrompt + not_a_number("one") + kNumberPrompt + kSkeletonPrompt + "\n"},
      {"an input name over 259 bytes is asked again", {"/D"}, kName260 + "\nabc.bin\n6\n1\ndef.par\n",
       kInputPrompt + kNameTooLong + kInputPrompt + kLengthPrompt + kNumberPrompt + kSkeletonPrompt + "\n"},
      {"a skeleton name over 259 bytes is asked again", {"/D", "abc.bin", "6", "1"}, kName260 + " def.par\n",
       kSkeletonAlonePrompt + kNameTooLong + kSkeletonAlonePrompt + "\n"},
      {"a 259-byte name is taken at the prompt", {"/D"}, kName259 + "\n6\n1\ndef.par\n",
       kInputPrompt + kLengthPrompt + kNumberPrompt + kSkeletonPrompt + "\n", kName259},
      {"a 259-byte name is taken from the command line", {"/D", kName259, "6", "1", "def.par"}, "", "", kName259},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    dir.write("abc.bin", kSixBytes);
    ProcessResult result = run_hoshizu(c.arguments, c.input, dir.path());
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.output, c.consoleBefore + written("def.par"));
    EXPECT_EQ(dir.read("def.par"), six_byte_skeleton(c.inputName));
  }
}

TEST(RecordDump, InputEndingAtAPromptCancels) {
  struct Case {
    std::vector<std::string> arguments;
    std::string input;
    std::string console;
  };
  const Case cases[] = {
      {{"/D"}, "", kInputPrompt + kCancelled},
      {{"/D"}, "abc.bin\n6\n", kInputPrompt + kLengthPrompt + kNumberPrompt + kCancelled},
      {{"/D", "abc.bin"}, "x y", kLengthPrompt + not_a_number("x") + kLengthPrompt + not_a_number("y") +
                                     kLengthPrompt + kCancelled},
      {{"/D", "abc.bin", "6", "1"}, " \n\t", kSkeletonAlonePrompt + kCancelled},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    TempDir dir;
    dir.write("abc.bin", kSixBytes);
    ProcessResult result = run_hoshizu(c.arguments, c.input, dir.path());
    EXPECT_EQ(result.status, 255);
    EXPECT_EQ(result.output, c.console);
    EXPECT_FALSE(dir.exists("def.par"));
  }
}

// Records of a 200-byte file (and others) that are dumped, with or without
// the question about a file that is no whole number of records.
TEST(RecordDump, TheWantedRecordIsDumped) {
  struct Case {
    size_t fileSize;
    std::vector<std::string> values;  // after /D: input, length, number[, skeleton]
    std::string input;
    std::string consoleBefore;
  };
  const Case cases[] = {
      {220, {"abc.bin", "55", "3", "def.par"}, "", ""},
      {200, {"abc.bin", "55", "3", "def.par"}, "Y", kPartialQuestion + "Y\n"},
      {200, {"abc.bin", "55", "3", "def.par"}, "y", kPartialQuestion + "y\n"},
      // The line end that ends the typed name is used up; the key is the next byte.
      {200, {"abc.bin", "55", "3"}, "def.par\nY", kSkeletonAlonePrompt + "\n" + kPartialQuestion + "Y\n"},
      {200, {"abc.bin", "200", "1", "def.par"}, "", ""},
      // The longest record whose skeleton the converter reads back: line 1
      // is 8191 blanks and its LF.
      {8191, {"abc.bin", "8191", "1", "def.par"}, "", ""},
      {3 * 8191, {"abc.bin", "8191", "2", "def.par"}, "", ""},
      {200, {"abc.bin", "1", "200", "def.par"}, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.fileSize) + " bytes, length " + c.values[1] + ", record " + c.values[2]);
    TempDir dir;
    std::string bytes = counting_bytes(c.fileSize);
    dir.write("abc.bin", bytes);
    int length = std::stoi(c.values[1]);
    long number = std::stol(c.values[2]);
    ProcessResult result = run_hoshizu(dump_arguments(c.values), c.input, dir.path());
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.output, c.consoleBefore + written("def.par"));
    std::string record = bytes.substr(static_cast<size_t>(length * (number - 1)), static_cast<size_t>(length));
    EXPECT_EQ(dir.read("def.par"), expected_skeleton(record, "abc.bin", length, number));
  }
}

// Every refusal before the skeleton is written: one message, status 255,
// no skeleton.
TEST(RecordDump, BadValuesAndFilesAreRefused) {
  struct Case {
    std::vector<std::string> values;  // after /D
    std::string input;
    std::string console;
  };
  const Case cases[] = {
      {{"abc.bin", "55", "1", "abc.bin"}, "", sj("エラー：入力ファイルと出力ファイル名が同じです\n")},
      // Another spelling of the input, or a link to it, is the input too,
      // even when the answer to the overwrite question would be O.
      {{"abc.bin", "55", "1", "./abc.bin"}, "O", sj("エラー：入力ファイルと出力ファイル名が同じです\n")},
      {{"abc.bin", "55", "1", "link.bin"}, "O", sj("エラー：入力ファイルと出力ファイル名が同じです\n")},
      {{"link.bin", "55", "1", "abc.bin"}, "O", sj("エラー：入力ファイルと出力ファイル名が同じです\n")},
      {{"abc.bin", "0", "0", "abc.bin"}, "", sj("エラー：入力ファイルと出力ファイル名が同じです\n")},
      {{"abc.bin", "0", "1", "def.par"}, "", "DB Length Error  [ 0 ]\n"},
      {{"abc.bin", "x"}, "1\ndef.par\n", kNumberPrompt + kSkeletonPrompt + "\n" + "DB Length Error  [ 0 ]\n"},
      {{"abc.bin", "55", "0", "def.par"}, "", "Record Length Error  [ 0 ]\n"},
      {{"abc.bin", "55", "x", "def.par"}, "", "Record Length Error  [ 0 ]\n"},
      {{"abc.bin", "-1", "1", "def.par"}, "", bad_length("-1")},
      // A skeleton whose line 1 the converter could not read is refused.
      {{"abc.bin", "8192", "1", "def.par"}, "", bad_length("8192")},
      {{"abc.bin", "8194", "1", "def.par"}, "", bad_length("8194")},
      {{"abc.bin", "8195", "1", "def.par"}, "", bad_length("8195")},
      {{"abc.bin", "65591", "1", "def.par"}, "", bad_length("65591")},
      {{"abc.bin"}, "-6\n1\ndef.par\n", kLengthPrompt + kNumberPrompt + kSkeletonPrompt + "\n" + bad_length("-6")},
      {{"abc.bin", "55", "-1", "def.par"}, "", sj("エラー：レコード番号は 1 以上で指定してください  [ -1 ]\n")},
      {{"nothere.bin", "55", "1", "def.par"}, "", sj("エラー：ファイル[ nothere.bin ]がありません\n")},
      {{"abc.bin", "55", "4", "def.par"}, "", kTooShort},
      {{"abc.bin", "201", "1", "def.par"}, "", kTooShort},
      // 8191 × 1000000 wraps to a negative number in 32 bits.
      {{"abc.bin", "8191", "1000000", "def.par"}, "", kTooShort},
      {{"abc.bin", "8191", "99999999999", "def.par"}, "", kTooShort},
      {{"abc.bin", "55", "3", "def.par"}, "N", kPartialQuestion + "N\n" + kPartialCancelled},
      {{"abc.bin", "55", "3", "def.par"}, "\x1b", kPartialQuestion + "\x1b\n" + kPartialCancelled},
      {{"abc.bin", "55", "3", "def.par"}, "", kPartialQuestion + "\n" + kPartialCancelled},
      {{kName260, "55", "1", "def.par"}, "", kNameTooLong},
      {{kName260}, "55\n1\ndef.par\n", kNameTooLong},
      {{"abc.bin", "55", "1", kName260}, "", kNameTooLong},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.values) + " / " + testing::PrintToString(c.input));
    TempDir dir;
    dir.write("abc.bin", counting_bytes(200));
    ASSERT_EQ(symlink("abc.bin", dir.file("link.bin").c_str()), 0);
    ProcessResult result = run_hoshizu(dump_arguments(c.values), c.input, dir.path());
    EXPECT_EQ(result.status, 255);
    EXPECT_EQ(result.output, c.console);
    EXPECT_FALSE(dir.exists("def.par"));
    EXPECT_EQ(dir.read("abc.bin"), counting_bytes(200));
  }
}

// The skeleton of the longest record reads back: with its ruler filled in
// and the two lines of digits removed, it converts the records.
TEST(RecordDump, TheSkeletonOfTheLongestRecordConverts) {
  TempDir dir;
  dir.write("abc.bin", counting_bytes(2 * 8191));
  ASSERT_EQ(run_hoshizu({"/D", "abc.bin", "8191", "2", "s.par"}, "", dir.path()).status, 0);
  std::string skeleton = dir.read("s.par");
  size_t firstEnd = skeleton.find('\n');
  ASSERT_EQ(firstEnd, 8191u);
  skeleton.replace(0, 1, "S");
  skeleton.replace(firstEnd - 1, 1, "K");
  skeleton.erase(firstEnd + 1, 2 * (8191 + 1));
  dir.write("s.par", skeleton);
  ProcessResult result = run_hoshizu({"s.par", "abc.bin", "out.wj2"}, "", dir.path());
  EXPECT_EQ(result.status, 0) << cp932::to_utf8(result.output);
  EXPECT_TRUE(dir.exists("out.wj2"));
}

TEST(RecordDump, NamesDifferingOnlyInLetterCaseAreTwoNames) {
  TempDir dir;
  dir.write("abc.bin", kSixBytes);
  ProcessResult result = run_hoshizu({"/D", "abc.bin", "6", "1", "ABC.BIN"}, "", dir.path());
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output, written("ABC.BIN"));
  EXPECT_EQ(dir.read("ABC.BIN"), six_byte_skeleton("abc.bin"));
  EXPECT_EQ(dir.read("abc.bin"), kSixBytes);
}

// An existing skeleton: O overwrites, Esc (or the end of input) cancels and
// leaves it as it was, any other key asks again.
TEST(RecordDump, AnExistingSkeletonIsOnlyReplacedAfterO) {
  const std::string old = "old skeleton\n";
  const std::string question = overwrite_question("def.par");
  struct Case {
    std::string keys;
    std::string consoleBefore;  // before the closing message or the cancel
    bool overwritten;
  };
  const Case cases[] = {
      {"O", question + "O\n", true},
      {"o", question + "o\n", true},
      {"xO", question + "x\n" + question + "O\n", true},
      {"Y\no", question + "Y\n" + question + "\n\n" + question + "o\n", true},
      {"\x1b", question + "\x1b\n", false},
      {"ab\x1b", question + "a\n" + question + "b\n" + question + "\x1b\n", false},
      {"", question + "\n", false},
      {"n", question + "n\n" + question + "\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.keys));
    TempDir dir;
    dir.write("abc.bin", kSixBytes);
    dir.write("def.par", old);
    ProcessResult result = run_hoshizu({"/D", "abc.bin", "6", "1", "def.par"}, c.keys, dir.path());
    EXPECT_EQ(result.status, c.overwritten ? 0 : 255);
    EXPECT_EQ(result.output, c.consoleBefore + (c.overwritten ? written("def.par") : kCancelled));
    EXPECT_EQ(dir.read("def.par"), c.overwritten ? six_byte_skeleton("abc.bin") : old);
  }
}

TEST(RecordDump, ABadRecordNeverAsksAboutTheSkeleton) {
  TempDir dir;
  dir.write("abc.bin", counting_bytes(200));
  dir.write("def.par", "old\n");
  ProcessResult result = run_hoshizu({"/D", "abc.bin", "55", "4", "def.par"}, "O", dir.path());
  EXPECT_EQ(result.status, 255);
  EXPECT_EQ(result.output, kTooShort);
  EXPECT_EQ(dir.read("def.par"), "old\n");
}

TEST(RecordDump, BothKeyQuestionsInOneRun) {
  TempDir dir;
  std::string bytes = counting_bytes(200);
  dir.write("abc.bin", bytes);
  dir.write("def.par", "old\n");
  ProcessResult result = run_hoshizu({"/D", "abc.bin", "55"}, "3\ndef.par\nyO", dir.path());
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output, kNumberPrompt + kSkeletonPrompt + "\n" + kPartialQuestion + "y\n" +
                               overwrite_question("def.par") + "O\n" + written("def.par"));
  EXPECT_EQ(dir.read("def.par"), expected_skeleton(bytes.substr(110, 55), "abc.bin", 55, 3));
}

TEST(RecordDump, ASkeletonThatCannotBeCreatedIsReported) {
  TempDir dir;
  dir.write("abc.bin", kSixBytes);
  ProcessResult result = run_hoshizu({"/D", "abc.bin", "6", "1", "nodir/def.par"}, "", dir.path());
  EXPECT_EQ(result.status, 255);
  EXPECT_EQ(result.output, sj("エラー：ファイル[ nodir/def.par ]がオープンできません\n"));
}

// A full disk (a file size limit here) must not be reported as a written
// skeleton, and an old skeleton stays as it was.
TEST(RecordDump, ASkeletonThatCannotBeWrittenIsReported) {
  for (bool existing : {true, false}) {
    SCOPED_TRACE(existing ? "over an old skeleton" : "a new skeleton");
    TempDir dir;
    dir.write("abc.bin", counting_bytes(8191));
    if (existing) dir.write("def.par", "old skeleton\n");
    ChildOptions options;
    options.input = "O";
    options.directory = dir.path();
    options.fileSizeLimit = 8 * 1024;  // the skeleton of 8191 bytes is some 27 KB
    ChildResult result = run_child(HOSHIZU_EXE, {"/D", "abc.bin", "8191", "1", "def.par"}, options);
    EXPECT_EQ(result.status, 255);
    EXPECT_EQ(result.output, (existing ? overwrite_question("def.par") + "O\n" : "") +
                                 sj("エラー：ファイル[ def.par ]の書き込みに失敗しました\n"));
    EXPECT_EQ(dir.read("def.par"), existing ? "old skeleton\n" : "");
    EXPECT_EQ(dir.exists("def.par"), existing);
    EXPECT_EQ(own_files(dir), std::vector<std::string>{});
  }
}

// What is there that a skeleton cannot replace is asked about as any file
// and then refused: a directory, a FIFO (which would block), a device.
TEST(RecordDump, ASkeletonThatIsNoRegularFileIsRefused) {
  TempDir dir;
  dir.write("abc.bin", kSixBytes);
  ASSERT_EQ(mkdir(dir.file("folder").c_str(), 0755), 0);
  ASSERT_EQ(mkfifo(dir.file("pipe").c_str(), 0644), 0);
  // The device through a link: a faulty run would replace the link, never the device.
  ASSERT_EQ(symlink("/dev/full", dir.file("full").c_str()), 0);
  for (const std::string& name : {std::string("folder"), std::string("pipe"), std::string("full")}) {
    SCOPED_TRACE(name);
    ChildOptions options;
    options.input = "O";
    options.directory = dir.path();
    options.timeoutSeconds = 10;
    ChildResult result = run_child(HOSHIZU_EXE, {"/D", "abc.bin", "6", "1", name}, options);
    EXPECT_EQ(result.status, 255);
    EXPECT_EQ(result.output, overwrite_question(name) + "O\n" + sj("エラー：ファイル[ " + name + " ]がオープンできません\n"));
  }
  EXPECT_TRUE(std::filesystem::is_directory(dir.file("folder")));
  EXPECT_TRUE(std::filesystem::is_fifo(dir.file("pipe")));
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file("full")));
  EXPECT_EQ(own_files(dir), std::vector<std::string>{});
}

// Another run writing the skeleton: refused at once, before the question.
TEST(RecordDump, ASkeletonAnotherRunWritesIsRefused) {
  TempDir dir;
  dir.write("abc.bin", kSixBytes);
  dir.write("def.par", "old skeleton\n");
  FileLock lock;
  ASSERT_EQ(lock.take(dir.file("def.par")), FileLock::Outcome::Taken);
  ProcessResult result = run_hoshizu({"/D", "abc.bin", "6", "1", "def.par"}, "O", dir.path());
  EXPECT_EQ(result.status, 255);
  EXPECT_EQ(result.output, sj("エラー：ファイル[ def.par ]は別の実行が書き込み中です\n"));
  EXPECT_EQ(dir.read("def.par"), "old skeleton\n");
}

// A signal while the overwrite question waits for its key: the run ends
// with 255 and says so; the old skeleton stays and the lock is gone.
TEST(RecordDump, AnInterruptAtTheQuestionLeavesTheOldSkeleton) {
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    TempDir dir;
    dir.write("abc.bin", kSixBytes);
    dir.write("def.par", "old skeleton\n");
    int keys[2];
    ASSERT_EQ(pipe(keys), 0);
    ChildOptions options;
    options.inputFd = keys[0];
    options.directory = dir.path();
    options.stdoutPath = dir.file("console.txt");
    StartedChild child = start_child(HOSHIZU_EXE, {"/D", "abc.bin", "6", "1", "def.par"}, options);
    close(keys[0]);
    const std::string question = overwrite_question("def.par");
    for (int i = 0; i < 10000 && dir.read("console.txt") != question; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(dir.read("console.txt"), question);
    kill(child.pid, signal);
    ChildResult result = finish_child(child);
    close(keys[1]);
    EXPECT_EQ(result.status, 255);
    EXPECT_EQ(dir.read("console.txt"), question + sj("\n\n中断されました。既存のファイルは元のままです\n"));
    EXPECT_EQ(dir.read("def.par"), "old skeleton\n");
    EXPECT_EQ(own_files(dir), std::vector<std::string>{});
  }
}

// The replaced skeleton keeps the old file's access rights; a symbolic
// link to it stays a link; nothing of the run's own is left beside it.
TEST(RecordDump, AReplacedSkeletonKeepsItsModeAndLink) {
  TempDir dir;
  dir.write("abc.bin", kSixBytes);
  dir.write("def.par", "old skeleton\n");
  ASSERT_EQ(chmod(dir.file("def.par").c_str(), 0600), 0);
  ASSERT_EQ(symlink("def.par", dir.file("link.par").c_str()), 0);
  ProcessResult result = run_hoshizu({"/D", "abc.bin", "6", "1", "link.par"}, "O", dir.path());
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(dir.read("def.par"), six_byte_skeleton("abc.bin"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link.par")));
  EXPECT_EQ(mode_of(dir.file("def.par")), 0600u);
  EXPECT_EQ(own_files(dir), std::vector<std::string>{});
}

// A directory opens for reading here but gives no bytes.
TEST(RecordDump, AnInputThatCannotBeReadIsReported) {
  TempDir dir;
  std::string input = dir.file("records");
  ASSERT_EQ(mkdir(input.c_str(), 0755), 0);
  struct stat info;
  ASSERT_EQ(stat(input.c_str(), &info), 0);
  if (info.st_size < 1) GTEST_SKIP() << "directories have no length on this file system";
  ProcessResult result = run_hoshizu({"/D", "records", "1", "1", "def.par"}, "", dir.path());
  EXPECT_EQ(result.status, 255);
  EXPECT_EQ(result.output, sj("エラー：ファイルの読み込みに失敗しました\n"));
  EXPECT_FALSE(dir.exists("def.par"));
}
