/*
 * Prints a fixed table of comment lines to a stream, each line held twice: as the source literal
 * and as its CP932 form. The caller's encoding picks one of the two once, and the loop then sends
 * that spelling of every entry, in table order, through a printf-style helper. Since the entries
 * serve as formats, a new one must bring its own newline, double a literal percent sign and hold
 * no conversion that takes an argument. No state is kept between calls.
 */
#include "tools/template_printer.h"

#include <cstdarg>

#include "platform/cp932.h"

namespace {

// One template line in both its spellings.
struct TemplateLine {
  // The literal just as the compiler stores it, so it is UTF-8 only while the compiler's execution
  // character set is UTF-8.
  const char* utf8;
  // The second byte of a CP932 double-byte character is 0x40 or above, so none can be mistaken for
  // the percent sign, 0x25, when this spelling is used as a format.
  const char* cp932;
};
// Takes the text once for both fields, so an edit cannot change one spelling and leave the other
// behind.
#define BOTH_FORMS(literal) TemplateLine{literal, SJ(literal)}

// The template, one entry a line, each printed with itself as the format
// (so line 14's "%%" prints one percent sign).
const TemplateLine kTemplateLines[] = {
    BOTH_FORMS(";　フィールド設定\n"),
    BOTH_FORMS(";      ( Zn )    (EBCDIC)     ZONE          ( Pn )       PACK\n"),
    BOTH_FORMS(";      ( E  )    (EBCDIC)     文字          ( J  )       JEF漢字\n"),
    BOTH_FORMS(";      ( K  )    (JIS,ｼﾌﾄJIS) 文字          ( Nn ) (JIS) ZONE\n"),
    BOTH_FORMS(";      ( ｽﾍﾟｰｽ ) 各ﾌｨｰﾙﾄﾞの継続             ( S  ) 非対象領域\n"),
    BOTH_FORMS(";\n"),
    BOTH_FORMS(";　出力ﾌｫｰﾏｯﾄ設定\n"),
    BOTH_FORMS(";　　文字ﾌｨｰﾙﾄﾞ\n"),
    BOTH_FORMS(";                ( L ) 左詰め       ( C ) 中央        ( R ) 右詰め\n"),
    BOTH_FORMS(";　　数値ﾌｨｰﾙﾄﾞ\n"),
    BOTH_FORMS(";                ( F ) 固定小数点                     ( E ) 指数形式 (1.24E+02)\n"),
    BOTH_FORMS(";                ( \\ ) 通貨記号                       ( , ) ｶﾝﾏ形式\n"),
    BOTH_FORMS(";                ( G ) 標準形式                       ( + ) 水平棒ｸﾞﾗﾌ表示\n"),
    BOTH_FORMS(";                ( %% ) ％\n"),
    BOTH_FORMS(";----------------------------------------------------------------------------\n"),
    BOTH_FORMS(";      行番号　　：非処理行\n"),
    BOTH_FORMS(";LINE1=n\n"),
    BOTH_FORMS(";----------------------------------------------------------------------------\n"),
    BOTH_FORMS(";      行番号     [処理回数] [H]　　：拡張処理\n"),
    BOTH_FORMS(";LINE1=n           n          H\n"),
    BOTH_FORMS("; (ﾌｨｰﾙﾄﾞ設定)\n"),
    BOTH_FORMS(";----------------------------------------------------------------------------\n"),
    BOTH_FORMS(";      ｷｰ文字列のｵﾌｾｯﾄ  x\"ｷｰ文字列\"　　：非処理行\n"),
    BOTH_FORMS(";LINE2=n                x\"xxxxxxxx\"\n"),
    BOTH_FORMS(";----------------------------------------------------------------------------\n"),
    BOTH_FORMS(";      ｷｰ文字列のｵﾌｾｯﾄ  x\"ｷｰ文字列\" [処理回数] [H]　　：拡張処理\n"),
    BOTH_FORMS(";LINE2=n                x\"xxxxxxxx\"  n          H\n"),
    BOTH_FORMS("; (ﾌｨｰﾙﾄﾞ設定)\n"),
    BOTH_FORMS(";----------------------------------------------------------------------------\n"),
    BOTH_FORMS(";TITLE\n"),
    BOTH_FORMS("; (ﾌｨｰﾙﾄﾞ設定)\n"),
    BOTH_FORMS("; (出力ﾌｫｰﾏｯﾄ)\n"),
    BOTH_FORMS("; (見出しﾀｲﾄﾙ)\n"),
    BOTH_FORMS(";----------------------------------------------------------------------------\n"),
    BOTH_FORMS(";         ｷｰ文字列のｵﾌｾｯﾄ  x\"ｷｰ文字列\"　　：内部行ｶｳﾝﾀｰの初期化\n"),
    BOTH_FORMS(";NEW PAGE=n                x\"xxxxxxxx\" \n"),
    BOTH_FORMS(";----------------------------------------------------------------------------\n"),
    BOTH_FORMS(";DECIMAL=None　：小数ﾌｫｰﾏｯﾄ属性値の出力の抑制\n"),
    BOTH_FORMS(";----------------------------------------------------------------------------\n"),
    BOTH_FORMS(";ZERO=None 　　：ゼロの値の出力の抑制\n"),
    BOTH_FORMS(";----------------------------------------------------------------------------\n"),
    BOTH_FORMS(";SPACE=None　　：スペースの値の出力抑制\n"),
    BOTH_FORMS(";----------------------------------------------------------------------------\n"),
    BOTH_FORMS(";LOCATE=B2 　　：データ出力位置の指定（cf.絶対値指定B$2$）\n"),
    BOTH_FORMS(";----------------------------------------------------------------------------\n"),
    BOTH_FORMS(";WRITE=O or A　　：出力ファイルの強制上書(O)・追記書き込み(A)\n"),
    BOTH_FORMS(";----------------------------------------------------------------------------\n"),
    BOTH_FORMS(";      行番号 ｵﾌｾｯﾄ 長さ ﾀｲﾌﾟ 出力ﾌｫｰﾏｯﾄ　　：ヘッダー\n"),
    BOTH_FORMS(";HEAD1=n      n     n    L    C\n"),
    BOTH_FORMS(";----------------------------------------------------------------------------\n"),
    BOTH_FORMS(";      ｷｰ文字列のｵﾌｾｯﾄ x\"ｷｰ文字列\" ｵﾌｾｯﾄ 長さ ﾀｲﾌﾟ 出力ﾌｫｰﾏｯﾄ　　：ヘッダー\n"),
    BOTH_FORMS(";HEAD2=n               x\"xxxxxxxx\" n     n    L    C\n"),
    BOTH_FORMS(";----------------------------------------------------------------------------\n"),
    BOTH_FORMS(";    列名  セル幅　　：列名（COL=A ～ IV）\n"),
    BOTH_FORMS(";COL=A       n\n"),
    BOTH_FORMS(";----------------------------------------------------------------------------\n"),
    BOTH_FORMS(";COL=NONE　　：ﾌｨｰﾙﾄﾞ設定によるセル幅指定の抑制\n"),
    BOTH_FORMS(";----------------------------------------------------------------------------\n"),
    BOTH_FORMS(";     ページ長\n"),
    BOTH_FORMS(";PAGE=n\n"),
    BOTH_FORMS(";----------------------------------------------------------------------------\n"),
    BOTH_FORMS(";    ﾄﾞﾗｲﾌﾞ:\\SUBDIR\\　　：非処理データの出力ﾃﾞｨﾚｸﾄﾘｰ\n"),
    BOTH_FORMS(";DIR=\n"),
};

// A formatted print of a constant line that is its own format.
void print_line(std::FILE* stream, const char* format, ...) {
  // The list stays empty, which works only because no format asks for an argument: %% takes none,
  // so "( %% ) ％" comes out as "( % ) ％", the full-width sign being an ordinary character. A
  // conversion such as %s would read an argument that was never passed, which is undefined
  // behaviour.
  va_list none;
  va_start(none, format);
  // The result is dropped here; a failed write stays in the stream's error flag, where the caller
  // can find it with ferror.
  std::vfprintf(stream, format, none);
  va_end(none);
}

}  // namespace

void print_template(std::FILE* stream, TextEncoding encoding) {
  // Any encoding other than Utf8 gets the CP932 spelling, which is also the header's default.
  bool utf8 = encoding == TextEncoding::Utf8;
  for (const TemplateLine& line : kTemplateLines) print_line(stream, utf8 ? line.utf8 : line.cp932);
}
