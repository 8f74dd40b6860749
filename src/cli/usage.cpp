/*
 * Prints the program's fixed console texts, Japanese but for the name and version lines, through
 * SAY. The functions share no state and call none of one another, so the caller picks which to
 * print and in what order. SAY takes printf-style formats, so a literal percent sign added to a
 * text must be doubled.
 */
#include "cli/usage.h"

#include "platform/console.h"
#include "platform/program_version.h"

void print_banner() {
  SAY("HOSHIZU Format Converter Version %s\n", kProgramVersion);
  SAY("EBCDIC/JEF 固定長レコード → Lotus 1-2-3 WJ2 ワークシート\n");
  SAY("\n");
}

void print_usage() {
  SAY("使い方：\n");
  SAY("       HOSHIZU   ﾊﾟﾗﾒｰﾀｰﾌｧｲﾙ    入力EBCDICﾌｧｲﾙ    出力WJ2ﾌｧｲﾙ\n");
  SAY("\n");
  SAY("       HOSHIZU   /D  [入力EBCDICﾌｧｲﾙ] [ﾚｺｰﾄﾞ長] [ﾚｺｰﾄﾞ番号] [ﾊﾟﾗﾒｰﾀｰﾌｧｲﾙ]\n");
  SAY("\n");
  // The redirection is part of the usage because /P writes the template to standard output.
  SAY("       HOSHIZU   /P  > ﾊﾟﾗﾒｰﾀｰﾌｧｲﾙ　：　ﾊﾟﾗﾒｰﾀｰ(ﾃﾝﾌﾟﾚｰﾄ)の出力\n");
}

// Runs from the options to the stream names, the field types and settings that the /P template
// lacks, the warnings and the hints.
void print_options() {
  SAY("\n");
  SAY("ｵﾌﾟｼｮﾝ：\n");
  SAY("       --help                    この説明を表示します\n");
  SAY("       --version                 版数を表示します\n");
  SAY("       --console=utf-8|cp932     画面の文字コード (既定：環境変数 HOSHIZU_CONSOLE、\n");
  SAY("                                 なければUTF-8の端末ではUTF-8、他はCP932)\n");
  SAY("       --param-encoding=utf-8|cp932\n");
  SAY("                                 ﾊﾟﾗﾒｰﾀｰﾌｧｲﾙの文字コード (既定：BOMと内容から判定)\n");
  SAY("       --utf-8                   /P と /D の出力をUTF-8で書きます\n");
  SAY("       --gaiji=ﾌｧｲﾙ              外字ﾌｧｲﾙ (既定：ﾌﾟﾛｸﾞﾗﾑと同じ場所の 名前.GAI)\n");
  SAY("       --strict                  警告があれば変換を失敗 (終了状態 255) とします\n");
  SAY("       --csv-safe                CSVで = + - @ で始まる文字列に ' を付けます (式にしない)\n");
  SAY("       --show ﾊﾟﾗﾒｰﾀｰﾌｧｲﾙ 入力ﾌｧｲﾙ [先頭 [件数]]\n");
  SAY("                                 ﾚｺｰﾄﾞを項目ごとに表示します (変換はしません。既定：1件目から3件)\n");
  SAY("       --guess                   /D で項目定義(1行目)と出力ﾌｫｰﾏｯﾄを推定します\n");
  SAY("                                 (ﾚｺｰﾄﾞ長 0 または空の答えでﾚｺｰﾄﾞ長も推定します)\n");
  SAY("       --write=O|A               WRITE= の指定 (ﾊﾟﾗﾒｰﾀｰﾌｧｲﾙより優先)\n");
  // The notes in parentheses from here to --dir say "same as above" and lean on the --write line
  // for the precedence over the parameter file, so these lines must stay together and in this
  // order.
  SAY("       --recfm=F|V|VB|L          RECFM= の指定 (同上)\n");
  SAY("       --frame=語                FRAME= の指定 (同上。例 --frame=\"RDW LE HEADER 128\")\n");
  SAY("       --codepage=名前           CODEPAGE= の指定 (同上)\n");
  SAY("       --dir=ﾃﾞｨﾚｸﾄﾘｰ/           DIR= の指定 (同上)\n");
  SAY("       --                        これより後はｵﾌﾟｼｮﾝとして扱いません\n");
  SAY("\n");
  SAY("       入力ﾌｧｲﾙ - は標準入力、出力ﾌｧｲﾙ - は標準出力へのCSVです\n");
  SAY("\n");
  SAY("ﾃﾝﾌﾟﾚｰﾄ(/P)にない項目と設定：\n");
  SAY("       ( Bn ) ﾊﾞｲﾅﾘ整数 (符号付き)        ( Un ) ﾊﾞｲﾅﾘ整数 (符号なし)\n");
  SAY("       ( W  ) UTF-16 文字 (NATIONAL)\n");
  SAY("       ( Mn ) ZONE 先行分離符号 (+ -)          ( Tn ) ZONE 後置分離符号 (+ -)\n");
  SAY("       ( Yn ) ZONE 先頭桁に符号\n");
  SAY("       ( H  ) IBM 浮動小数点 (4, 8ﾊﾞｲﾄ)        ( I  ) IEEE 浮動小数点 (4, 8ﾊﾞｲﾄ)\n");
  SAY("       ( Rn ) EBCDIC の編集数字 (ZZ,ZZ9.99-  -9(5).99  $$,$$9.99CR など、印字された数)\n");
  // The digits 123 read as 123000 under Z-3 and as 0.000123 under Z+6.
  SAY("       ( Z-3 ) 値×1000 (PIC 9(3)PPP)         ( Z+6 ) 小数6桁 (PIC PPP9(3))\n");
  SAY("       出力ﾌｫｰﾏｯﾄ ( D ) 日付 (数字 8桁 YYYYMMDD, 7桁 CYYMMDD, 6桁 YYMMDD)\n");
  SAY("       RECFM=F|V|VB|L                     CODEPAGE=IBM-930|IBM-939|IBM-1390|IBM-1399\n");
  SAY("       CODEPAGE=IBM037|IBM273|...|IBM871|IBM1140...IBM1149 (ﾗﾃﾝ文字 EBCDIC)\n");
  SAY("       FRAME=RDW LE|RDW DATA|HEADER n|TRAILER n|BEFORE n|AFTER n (順不同、いくつでも)\n");
  SAY("            RDW LE:記述子の長さが下位ﾊﾞｲﾄから  RDW DATA:長さに記述子の4ﾊﾞｲﾄを含まない\n");
  SAY("            HEADER/TRAILER:ﾌｧｲﾙの先頭/末尾の n ﾊﾞｲﾄを読み飛ばす  BEFORE/AFTER:各ﾚｺｰﾄﾞの前/後の n ﾊﾞｲﾄ\n");
  SAY("       INCLUDE=ｵﾌｾｯﾄ x\"ｷｰ\" (ｷｰのあるﾚｺｰﾄﾞだけ変換)  RECNO=Y (行の先頭にﾚｺｰﾄﾞ番号)\n");
  SAY("\n");
  SAY("警告（変換は続けます）：\n");
  // The decimals apply even where a point is written: 12.5 with one decimal place becomes 1.25,
  // which read_jis_number_field and read_edited_field flag as PointAndDecimals.
  SAY("       小数点のある数字を小数桁の指定でさらに小さくしたセル：N と R の項目で、\n");
  SAY("                                 小数点の書かれた数字に小数桁の数字がある (消すと書かれた値)\n");
  SAY("       切れた 2 バイト文字の半分を空白にしたセル：K の項目や TITLE の見出しが\n");
  SAY("                                 2 バイト文字の途中で始まるか終わる (ヒントに見出しの桁)\n");
  // An E field that also holds a byte without a character is flagged UnassignedEbcdic instead, as
  // read_ebcdic_field tests that first.
  SAY("       EBCDIC の制御コードを制御文字にしたセル：E の 05 (TAB)、25 (LF) などは表のとおり\n");
  SAY("                                 (WJ2 はそのバイト、CSV と XLSX はその文字)\n");
  SAY("\n");
  SAY("ﾋﾝﾄ (ヒント：の行) の一部：\n");
  // For 80 data bytes and an LF, a final S entry of length 1 makes compute_record_length give 81,
  // while the row gains no cell.
  SAY("       LF で終わる固定長ﾚｺｰﾄﾞ     項目定義を行末の分長くし最後を S 項目に (RECFM=L は LF で切れる)\n");
  SAY("       記述子のない入力を V/VB で  RECFM=F で読める固定長ﾚｺｰﾄﾞとその長さ\n");
  SAY("       P/Z の符号が 1-2 ﾊﾞｲﾄずれる  その項目のありそうな桁\n");
  SAY("       E に大文字と 81-A9 の語     英小文字のﾃｷｽﾄ：CODEPAGE=IBM-939 で読める\n");
  SAY("       --show も変換と同じく入力の区切りを確かめ、同じﾋﾝﾄを出します\n");
  SAY("       詳しくは man hoshizu を見てください\n");
}

// Shares kProgramVersion with the banner, so both show the same version.
void print_version() { SAY("hoshizu (%s) %s\n", kPackageName, kProgramVersion); }
