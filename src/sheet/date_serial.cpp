/*
 * Converts between calendar days, sheet serials and the digits of a date field. Both directions go
 * through a plain day count from 1970-01-01, shifted by kSerialEpoch and corrected by one below
 * the missing day 60. date_of_digits splits the digits and lets date_serial judge whether the day
 * exists.
 */
#include "sheet/date_serial.h"

#include <cmath>

namespace sheet {
namespace {

constexpr int32_t kNoDaySerial = 60;  // 1900-02-29, kept by 1-2-3 and XLSX
constexpr int64_t kMaxDateDigits = 99999999;

// Days from 1970-01-01 to a day of the proleptic Gregorian calendar
// (Howard Hinnant's days_from_civil).
int64_t days_from_civil(int64_t year, int month, int day) {
  // Years are counted from March, so a leap day falls at the end of its year and shifts no later
  // month.
  year -= month <= 2 ? 1 : 0;
  int64_t era = (year >= 0 ? year : year - 399) / 400;
  int64_t yearOfEra = year - era * 400;
  // March is month 0 here and January month 10: January 1 gives (153 * 10 + 2) / 5 = 306, the days
  // since March 1.
  int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

// The day that many days after 1970-01-01 (civil_from_days).
CivilDate civil_from_days(int64_t days) {
  days += 719468;
  int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  int64_t dayOfEra = days - era * 146097;
  // Takes out the leap days passed so far, so that dividing by 365 gives the right year even on a
  // leap year's last day.
  int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  int64_t shifted = (5 * dayOfYear + 2) / 153;
  int day = static_cast<int>(dayOfYear - (153 * shifted + 2) / 5 + 1);
  int month = static_cast<int>(shifted < 10 ? shifted + 3 : shifted - 9);
  return CivilDate{static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0)), month, day};
}

bool is_leap_year(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int days_in_month(int year, int month) {
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && is_leap_year(year) ? 29 : kDays[month - 1];
}

// Days from 1970-01-01 to 1899-12-30, the day before serial 1 counts.
const int64_t kSerialEpoch = days_from_civil(1899, 12, 30);

// The form of a value's own digits: 8 and 7 as they come, fewer as YYMMDD.
int digits_of_value(int64_t value) {
  if (value >= 10000000) return 8;
  if (value >= 1000000) return 7;
  return 6;
}

}  // namespace

bool date_serial(const CivilDate& date, int32_t& serial) {
  if (date.year < 1900 || date.year > 9999 || date.month < 1 || date.month > 12) return false;
  if (date.day < 1 || date.day > days_in_month(date.year, date.month)) return false;
  // 1900-01-01 is 2 days after the epoch and becomes 1; 1900-02-28 is 60 and becomes 59;
  // 1900-03-01 stays 61, so 60 is never given.
  int64_t days = days_from_civil(date.year, date.month, date.day) - kSerialEpoch;
  // Before 1900-03-01 the count is one less: serial 60 is the missing day.
  if (days <= kNoDaySerial) --days;
  serial = static_cast<int32_t>(days);
  return true;
}

bool serial_date(double serial, CivilDate& date) {
  // The negated test also turns away NaN, which must not reach the cast to an integer.
  if (!(serial >= kFirstSerial && serial <= kLastSerial) || serial != std::floor(serial)) return false;
  auto whole = static_cast<int64_t>(serial);
  if (whole == kNoDaySerial) return false;
  date = civil_from_days(kSerialEpoch + (whole < kNoDaySerial ? whole + 1 : whole));
  return true;
}

bool date_of_digits(double value, int form, CivilDate& date) {
  if (!(value >= 0 && value <= kMaxDateDigits) || value != std::floor(value)) return false;
  auto digits = static_cast<int64_t>(value);
  if (form == kFormByValue) form = digits_of_value(digits);
  // 1240131 in form 7 splits into day 31, month 1 and year 124, which becomes 2024.
  date.day = static_cast<int>(digits % 100);
  date.month = static_cast<int>(digits / 100 % 100);
  int64_t year = digits / 10000;
  switch (form) {
    case 8: date.year = static_cast<int>(year); break;
    case 7:
      if (year >= 200) return false;  // C is 0 or 1
      date.year = static_cast<int>(1900 + year);
      break;
    case 6:
      if (year >= 100) return false;
      date.year = static_cast<int>(year < 50 ? 2000 + year : 1900 + year);
      break;
    default: return false;
  }
  // Only the verdict counts and the serial is dropped; date is already filled in even when this
  // returns false.
  int32_t serial = 0;
  return date_serial(date, serial);
}

}  // namespace sheet
