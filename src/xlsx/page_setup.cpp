/*
 * Applies the print settings of one sheet through libxlsxwriter. page_header builds the header
 * text within a byte limit, and set_up_pages stops at the first checked setting that is refused.
 */
#include "xlsx/page_setup.h"

#include <xlsxwriter.h>

namespace xlsx {
namespace {

constexpr uint8_t kPaperA4 = 9;
constexpr char kFooter[] = "&C&P / &N";  // page number / number of pages
// libxlsxwriter takes header texts of up to 255 characters.
constexpr size_t kMostHeaderBytes = 240;

}  // namespace

std::string page_header(const std::string& title) {
  std::string header = "&C";
  for (size_t at = 0; at < title.size(); ++at) {
    // Steps over UTF-8 continuation bytes to the end of the character.
    size_t end = at + 1;
    while (end < title.size() && (static_cast<unsigned char>(title[end]) & 0xC0) == 0x80) ++end;
    size_t length = title[at] == '&' ? 2 : end - at;
    // A character goes in whole or not at all. After "&C", 79 three-byte characters reach 239
    // bytes; one more would make 242.
    if (header.size() + length > kMostHeaderBytes) break;
    header.append(title, at, end - at);
    if (title[at] == '&') header += '&';
    // The loop's own increment then lands on the next character.
    at = end - 1;
  }
  return header;
}

bool set_up_pages(lxw_worksheet* sheet, const std::string& title, int32_t titleFirstRow, int32_t titleLastRow) {
  worksheet_set_landscape(sheet);
  worksheet_set_paper(sheet, kPaperA4);
  worksheet_fit_to_pages(sheet, 1, 0);  // one page wide, as many down as needed
  if (worksheet_set_header(sheet, page_header(title).c_str()) != LXW_NO_ERROR) return false;
  if (worksheet_set_footer(sheet, kFooter) != LXW_NO_ERROR) return false;
  if (titleLastRow < titleFirstRow) return true;
  return worksheet_repeat_rows(sheet, static_cast<lxw_row_t>(titleFirstRow), static_cast<lxw_row_t>(titleLastRow)) ==
         LXW_NO_ERROR;
}

}  // namespace xlsx
