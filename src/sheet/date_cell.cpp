/*
 * Decides a D field's cell in three steps: suppression, then reading the digits as a day, then the
 * plain number as fallback.
 */
#include "sheet/date_cell.h"

#include "definition/date_fields.h"
#include "sheet/date_serial.h"

Cell decide_date_cell(NumberText number, bool blankText, int form, const CellSettings& settings, bool& notADate) {
  notADate = false;
  Cell cell;
  if (blankText || (!settings.zeroOutput && number.value == 0.0)) {
    if (settings.decimalOutput) {
      cell.kind = CellKind::Blank;
      cell.format = sheet::kDateFormat;
    }
    return cell;
  }
  sheet::CivilDate date;
  int32_t serial = 0;
  // A 0 let through by zeroOutput has day 0, so it fails here and becomes a plain number with
  // notADate set.
  if (!sheet::date_of_digits(number.value, form, date) || !sheet::date_serial(date, serial)) {
    notADate = true;
    return decide_number(number, false, kNoDecimals, 'V', settings);
  }
  cell.kind = CellKind::Number;
  cell.format = sheet::kDateFormat;
  cell.value = serial;
  return cell;
}
