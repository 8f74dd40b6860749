/*
 * Prints the console texts: run_program shows the banner alone before a conversion, and both texts
 * when the arguments fit no mode.
 */
#include "frame/usage.h"

#include "platform/console.h"

void print_banner() {
  SAY("HOSHIZU Format Converter Version 1.20\n");
  SAY("EBCDIC/JEF 固定長レコード → Lotus 1-2-3 WJ2 ワークシート\n");
  SAY("\n");
}

void print_usage() {
  SAY("使い方：\n");
  SAY("       HOSHIZU   ﾊﾟﾗﾒｰﾀｰﾌｧｲﾙ    入力EBCDICﾌｧｲﾙ    出力WJ2ﾌｧｲﾙ\n");
  SAY("\n");
  SAY("       HOSHIZU   /D  [入力EBCDICﾌｧｲﾙ] [ﾚｺｰﾄﾞ長] [ﾚｺｰﾄﾞ番号] [ﾊﾟﾗﾒｰﾀｰﾌｧｲﾙ]\n");
  SAY("\n");
  SAY("       HOSHIZU   /P  > ﾊﾟﾗﾒｰﾀｰﾌｧｲﾙ　：　ﾊﾟﾗﾒｰﾀｰ(ﾃﾝﾌﾟﾚｰﾄ)の出力\n");
}
