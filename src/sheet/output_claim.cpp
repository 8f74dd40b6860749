#include "sheet/output_claim.h"

#include "platform/ascii.h"
#include "platform/binary_file.h"
#include "platform/console.h"

namespace {

// The question, with the answers the format allows.
void ask_write_mode(const char* path, ConversionDefinition& definition, AppendChoice append) {
  const bool offered = append == AppendChoice::Offered;
  for (;;) {
    if (offered) {
      SAY("すでに[ %s ]があります  ( [O]..上書  [A]..追記  [ESC]..ｷｬﾝｾﾙ ) : ", path);
    } else {
      SAY("すでに[ %s ]があります  ( [O]..上書  [ESC]..ｷｬﾝｾﾙ ) : ", path);
    }
    int key = console::read_key();
    SAY("\n");
    key = static_cast<unsigned char>(to_upper_ascii(static_cast<char>(key)));
    definition.writeMode = static_cast<char>(key);
    if ((key == 'A' && offered) || key == 'O' || key == console::kEsc) return;
  }
}

// What WRITE or the user's answer makes of the output at path.
OutputChoice choose_output(const char* path, ConversionDefinition& definition, AppendChoice append) {
  if (!file_exists(path)) return OutputChoice::Create;
  if (definition.writeMode != 'A' && definition.writeMode != 'O') ask_write_mode(path, definition, append);
  if (definition.writeMode == 'A') return OutputChoice::Append;
  if (definition.writeMode == 'O') return OutputChoice::Create;
  SAY("\nキャンセルされました\n");
  return OutputChoice::Cancel;
}

}  // namespace

int say_cannot_create_output(const char* path) {
  SAY("エラー：出力ファイルが作成できません [ %s ]\n", path);
  return -1;
}

int say_cannot_open_output(const char* path) {
  SAY("エラー：出力ファイルがオープンできません [ %s ]\n", path);
  return -1;
}

OutputChoice claim_output(const char* path, ConversionDefinition& definition, FileReplacement& replacement,
                          AppendChoice append) {
  FileReplacement::Claim claim = replacement.claim(path, true);
  if (claim == FileReplacement::Claim::Busy) {
    SAY("エラー：出力ファイル[ %s ]は別の実行が書き込み中です\n", path);
    return OutputChoice::Cancel;
  }
  if (claim == FileReplacement::Claim::Failed) {
    say_cannot_create_output(path);
    return OutputChoice::Cancel;
  }
  OutputChoice choice = choose_output(path, definition, append);
  if (claim == FileReplacement::Claim::NotRegular && choice != OutputChoice::Cancel) {
    // A directory, FIFO or device is never written to, nor replaced.
    if (choice == OutputChoice::Append) say_cannot_open_output(path);
    if (choice == OutputChoice::Create) say_cannot_create_output(path);
    return OutputChoice::Cancel;
  }
  return choice;
}
