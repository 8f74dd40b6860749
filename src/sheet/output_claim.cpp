#include "sheet/output_claim.h"

#include <pwd.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/ascii.h"
#include "platform/binary_file.h"
#include "platform/console.h"
#include "platform/interrupt_cleanup.h"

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
OutputChoice choose_output(const char* path, const FileReplacement& replacement, char& writeMode, AppendChoice append) {
  if (!replacement.target_exists()) return OutputChoice::Create;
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

// The line of a recovery that changed files, kept for an interrupt to
// repeat: it must not read as if nothing had changed.
void note_for_interrupt(const char* format, const char* path) {
  char line[4096];
  std::snprintf(line, sizeof line, format, path);
  interrupt_cleanup::note_recovery(line);
}

// A commit a killed run left unfinished was settled before this run.
void say_recovery(const char* path, const RecoveryReport& report) {
  const char* record = report.record.c_str();
  switch (report.outcome) {
    case RecoveryReport::Outcome::Completed:
      SAY("前回中断された出力ファイル[ %s ]の置き換えを完了しました\n", path);
      note_for_interrupt(CONSOLE_TEXT("前回中断された出力ファイル[ %s ]の置き換えを完了しました\n"), path);
      break;
    case RecoveryReport::Outcome::Undone:
      SAY("前回中断された出力ファイル[ %s ]の置き換えを取り消しました\n", path);
      note_for_interrupt(CONSOLE_TEXT("前回中断された出力ファイル[ %s ]の置き換えを取り消しました\n"), path);
      break;
    case RecoveryReport::Outcome::Discarded:
      SAY("書きかけのまま中断された記録[ %s ]を削除しました（ファイルはまだ置き換えられていませんでした）\n", record);
      break;
    case RecoveryReport::Outcome::Cleared:
      SAY("前回の置き換えの記録[ %s ]には完了も取り消しも要るファイルが残っていないため、削除しました\n", record);
      break;
    default: break;
  }
}

// Why the record is not obeyed, in the console's words.
const char* refusal_reason(RecoveryReport::Refusal refusal) {
  switch (refusal) {
    case RecoveryReport::Refusal::Link: return CONSOLE_TEXT("シンボリックリンクです");
    case RecoveryReport::Refusal::NotRegular: return CONSOLE_TEXT("通常のファイルではありません");
    case RecoveryReport::Refusal::Owner: return CONSOLE_TEXT("ほかのユーザーのファイルです");
    case RecoveryReport::Refusal::Writable: return CONSOLE_TEXT("ほかのユーザーも書き込めます");
    case RecoveryReport::Refusal::Changed: return CONSOLE_TEXT("記録にないファイルが置かれています");
    default: return CONSOLE_TEXT("この版が書く記録の形ではありません");
  }
}

// A record beside the output that this run does not obey, or could not settle.
void say_refused_record(const char* path, const FileReplacement& replacement) {
  const RecoveryReport& report = replacement.recovery_report();
  const char* record = report.record.c_str();
  using Refusal = RecoveryReport::Refusal;
  if (report.outcome == RecoveryReport::Outcome::Failed) {
    SAY("エラー：前回中断された出力ファイル[ %s ]の置き換えを記録[ %s ]から完了も取り消しもできません（%s）。"
        "記録は次の実行のために残します\n",
        path, record, std::strerror(report.error));
  } else if (report.refusal == Refusal::Earlier) {
    SAY("エラー：[ %s ]は以前の版が残した中断の記録で、この版は従いません。"
        "出力ファイル[ %s ]と未処理データファイルを確かめてから削除してください\n",
        record, path);
  } else if (report.refusal == Refusal::Elsewhere) {
    SAY("エラー：中断の記録[ %s ]の未処理データファイルは、この実行のDIRとは別のディレクトリにあります。"
        "前回と同じDIRで実行してください\n",
        record);
  } else {
    SAY("エラー：[ %s ]はこのユーザーの実行が書いた中断の記録ではありません（%s）。従わずに終了します\n", record,
        refusal_reason(report.refusal));
  }
  SAY("どのファイルも変更していません\n");
}

// What is at the output cannot be told (an I/O error, no right to look).
void say_unknown_output(const char* path, int error) {
  SAY("エラー：出力ファイル[ %s ]を調べられません（%s）\n", path, std::strerror(error));
}

// An existing file that an in-place open could not open for writing is
// refused as that open would have been: read-only rights stay a refusal.
bool refuse_unwritable(const char* path, const FileReplacement& replacement, OutputChoice choice) {
  if (choice == OutputChoice::Cancel || !replacement.target_exists() || !S_ISREG(replacement.target_info().st_mode))
    return false;
  if (replacement.may_write_target()) return false;
  int error = errno;
  if (choice == OutputChoice::Append) say_cannot_open_output(path, error);
  if (choice == OutputChoice::Create) say_cannot_create_output(path, error);
  return true;
}

}  // namespace

int say_commit_failed(const char* path, const FileReplacement& replacement) {
  SAY("\n\nエラー：出力ファイル[ %s ]の%sに失敗しました（%s）\n", path, replacement.failure_step(),
      std::strerror(replacement.failure_error()));
  return -1;
}

void say_reason(int error) { SAY("理由：%s\n", std::strerror(error)); }

int say_cannot_create_output(const char* path, int error) {
  SAY("エラー：出力ファイルが作成できません [ %s ]\n", path);
  if (error != 0) say_reason(error);
  return -1;
}

int say_cannot_open_output(const char* path, int error) {
  SAY("エラー：出力ファイルがオープンできません [ %s ]\n", path);
  if (error != 0) say_reason(error);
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
  if (claim == FileReplacement::Claim::Refused) {
    say_refused_record(path, replacement);
    return OutputChoice::Cancel;
  }
  if (claim == FileReplacement::Claim::Unknown) {
    say_unknown_output(path, replacement.failure_error());
    return OutputChoice::Cancel;
  }
  if (claim == FileReplacement::Claim::Failed || claim == FileReplacement::Claim::Link) {
    say_cannot_create_output(path, claim == FileReplacement::Claim::Failed ? errno : 0);
    return OutputChoice::Cancel;
  }
  say_recovery(path, replacement.recovery_report());
  OutputChoice choice = choose_output(path, replacement, writeMode, append);
  if (refuse_unwritable(path, replacement, choice)) return OutputChoice::Cancel;
  if (claim == FileReplacement::Claim::NotRegular && choice != OutputChoice::Cancel) {
    // A directory, FIFO or device is never written to, nor replaced.
    if (choice == OutputChoice::Append) say_cannot_open_output(path);
    if (choice == OutputChoice::Create) say_cannot_create_output(path);
    return OutputChoice::Cancel;
  }
  return choice;
}
