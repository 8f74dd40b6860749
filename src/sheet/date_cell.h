// The cell of a number field shown with the date letter D: the day its
// digits are, as a date cell every sheet format shows as a date.
#pragma once

#include "sheet/cell_decision.h"

// The cell of number, the value of a D field of date form form (date_form:
// 6, 7, 8 or kFormByValue): a Number of the day's serial in the date format
// sheet::kDateFormat, always a NUMBER record however small the serial. For
// digits that are no day, the plain number cell that no format letter
// gives, and notADate set. ZERO, SPACE and DECIMAL suppress it as any
// number (blankText: a blank text with SPACE=None); a suppressed date
// leaves a blank of the date format, and is no "not a date".
Cell decide_date_cell(NumberText number, bool blankText, int form, const CellSettings& settings, bool& notADate);
