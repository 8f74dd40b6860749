#include "tools/dump_request.h"

#include "platform/console.h"
#include "tools/decimal_text.h"

namespace {

using Prompt = void (*)();

void say_name_too_long() { SAY("エラー：ファイル名が長すぎます  (Max %d バイト)\n", static_cast<int>(kMaxDumpNameLength)); }

// A name from the command line; one that does not fit is refused, not cut.
bool take_name_argument(const char* argument, std::string& name) {
  name = argument;
  if (name.size() <= kMaxDumpNameLength) return true;
  say_name_too_long();
  return false;
}

// Asks until the answer is a name that fits; false when the input ends.
bool ask_name(Prompt prompt, std::string& name) {
  for (std::string word;;) {
    prompt();
    if (!console::read_word(word)) return false;
    if (word.size() <= kMaxDumpNameLength) {
      name = word;
      return true;
    }
    say_name_too_long();
  }
}

// Asks until the answer is a number, so that a value is only ever used when
// it was read; false when the input ends. Where emptyIsZero, an empty
// answer is 0.
bool ask_number(Prompt prompt, int32_t& value, bool emptyIsZero = false) {
  for (std::string word;;) {
    prompt();
    if (!(emptyIsZero ? console::read_answer(word) : console::read_word(word))) return false;
    if (emptyIsZero && word.empty()) {
      value = 0;
      return true;
    }
    if (whole_decimal(word, value)) return true;
    SAY("エラー：数値を入力してください  [ %s ]\n", word.c_str());
  }
}

void prompt_input() { SAY("入力ファイル名     ( Ex. abc.bin ): "); }
void prompt_length() { SAY("レコード長         ( Ex. 55 )     : "); }
void prompt_number() { SAY("レコード番号       ( Ex. 1 )      : "); }
// The skeleton's prompt has two wordings: one in a row of questions, one alone.
void prompt_skeleton() { SAY("出力ファイル名     ( Ex. def.par ): "); }
void prompt_skeleton_alone() { SAY("出力ファイル名     ( Ex. def.par) : "); }

// Asks for the values that the first `given` arguments did not supply.
bool ask_missing(int given, DumpRequest& request) {
  return (given >= 1 || ask_name(prompt_input, request.inputName)) &&
         (given >= 2 || ask_number(prompt_length, request.recordLength, request.guessLayout)) &&
         (given >= 3 || ask_number(prompt_number, request.recordNumber)) &&
         ask_name(given == 3 ? prompt_skeleton_alone : prompt_skeleton, request.skeletonName);
}

}  // namespace

int gather_dump_request(int argc, char** argv, DumpRequest& request) {
  int given = argc > 2 ? argc - 2 : 0;
  if (given >= 1 && !take_name_argument(argv[2], request.inputName)) return -1;
  if (given >= 2) request.recordLength = leading_decimal(argv[3]);
  if (given >= 3) request.recordNumber = leading_decimal(argv[4]);
  if (given >= 4) return take_name_argument(argv[5], request.skeletonName) ? 0 : -1;
  if (!ask_missing(given, request)) {
    SAY("\nキャンセルされました\n");
    return -1;
  }
  SAY("\n");
  return 0;
}
