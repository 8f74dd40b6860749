#include "sheet/output_claim.h"

#include <pwd.h>

#include <cstring>
#include <string>

#include "platform/ascii.h"
#include "platform/binary_file.h"
#include "platform/console.h"
#include "platform/file_rights.h"

namespace {

// The question, with the answers the format allows.
void ask_write_mode(const char* path, char& writeMode, AppendChoice append) {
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
    writeMode = static_cast<char>(key);
    if ((key == 'A' && offered) || key == 'O' || key == console::kEsc) return;
  }
}

// What WRITE or the user's answer makes of the output at path.
OutputChoice choose_output(const char* path, char& writeMode, AppendChoice append) {
  if (!file_exists(path)) return OutputChoice::Create;
  if (writeMode != 'A' && writeMode != 'O') ask_write_mode(path, writeMode, append);
  if (writeMode == 'A') return OutputChoice::Append;
  if (writeMode == 'O') return OutputChoice::Create;
  SAY("\nキャンセルされました\n");
  return OutputChoice::Cancel;
}

// The user's name, or the number where the system knows none.
std::string user_name(uid_t user) {
  struct passwd* entry = ::getpwuid(user);
  return entry ? std::string(entry->pw_name) : std::to_string(user);
}

void say_foreign_lock(const char* path, const FileReplacement& replacement) {
  SAY("エラー：出力ファイル[ %s ]のロックファイル[ %s ]はユーザー %s のものです。"
      "実行中の変換がなければ削除してかまいません\n",
      path, replacement.lock_name().c_str(), user_name(replacement.lock_owner()).c_str());
}

// A commit a killed run left unfinished was settled before this run.
void say_recovery(const char* path, FileReplacement::Recovery recovery) {
  if (recovery == FileReplacement::Recovery::Completed)
    SAY("前回中断された出力ファイル[ %s ]の置き換えを完了しました\n", path);
  if (recovery == FileReplacement::Recovery::Undone)
    SAY("前回中断された出力ファイル[ %s ]の置き換えを取り消しました\n", path);
}

// An existing file that an in-place open could not open for writing is
// refused as that open would have been: read-only rights stay a refusal.
bool refuse_unwritable(const char* path, const FileReplacement& replacement, OutputChoice choice) {
  if (choice == OutputChoice::Cancel || path_kind(replacement.target()) != PathKind::Regular) return false;
  if (may_write_existing(replacement.target())) return false;
  if (choice == OutputChoice::Append) say_cannot_open_output(path);
  if (choice == OutputChoice::Create) say_cannot_create_output(path);
  return true;
}

}  // namespace

int say_commit_failed(const char* path, const FileReplacement& replacement) {
  SAY("\n\nエラー：出力ファイル[ %s ]の%sに失敗しました（%s）\n", path, replacement.failure_step(),
      std::strerror(replacement.failure_error()));
  return -1;
}

int say_cannot_create_output(const char* path) {
  SAY("エラー：出力ファイルが作成できません [ %s ]\n", path);
  return -1;
}

int say_cannot_open_output(const char* path) {
  SAY("エラー：出力ファイルがオープンできません [ %s ]\n", path);
  return -1;
}

OutputChoice claim_output(const char* path, char& writeMode, FileReplacement& replacement, AppendChoice append) {
  FileReplacement::Claim claim = replacement.claim(path, true);
  if (claim == FileReplacement::Claim::Busy) {
    SAY("エラー：出力ファイル[ %s ]は別の実行が書き込み中です\n", path);
    return OutputChoice::Cancel;
  }
  if (claim == FileReplacement::Claim::Foreign) {
    say_foreign_lock(path, replacement);
    return OutputChoice::Cancel;
  }
  if (claim == FileReplacement::Claim::Failed || claim == FileReplacement::Claim::Link) {
    say_cannot_create_output(path);
    return OutputChoice::Cancel;
  }
  say_recovery(path, replacement.recovery());
  OutputChoice choice = choose_output(path, writeMode, append);
  if (refuse_unwritable(path, replacement, choice)) return OutputChoice::Cancel;
  if (claim == FileReplacement::Claim::NotRegular && choice != OutputChoice::Cancel) {
    // A directory, FIFO or device is never written to, nor replaced.
    if (choice == OutputChoice::Append) say_cannot_open_output(path);
    if (choice == OutputChoice::Create) say_cannot_create_output(path);
    return OutputChoice::Cancel;
  }
  return choice;
}
