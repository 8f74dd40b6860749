// How a sheet of a workbook prints: landscape on A4, all its columns fitted
// to the width of one page (as many pages down as it takes), its TITLE rows
// repeated at the top of every page, the workbook's title in the page
// header and "page / pages" in the footer.
#pragma once

#include <cstdint>
#include <string>

struct lxw_worksheet;

namespace xlsx {

// The page header that shows title (UTF-8), centred: an ampersand doubled,
// as a header spells it; a title longer than a header holds is cut at a
// character.
std::string page_header(const std::string& title);

// Sets up the pages of sheet; rows titleFirstRow..titleLastRow repeat on
// every page (none when titleLastRow < titleFirstRow). False when the
// library refuses a setting.
bool set_up_pages(lxw_worksheet* sheet, const std::string& title, int32_t titleFirstRow, int32_t titleLastRow);

}  // namespace xlsx
