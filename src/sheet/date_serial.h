// Dates in a sheet: a cell holds a day as its serial number, the count of
// days 1-2-3 and XLSX share (1 is 1900-01-01; 60 stands for 1900-02-29, a
// day that never was, so every serial from 61, 1900-03-01, on is the day
// count from 1899-12-30), and shows it through the date format D1. The
// digits of a host field become such a day in one of three forms:
//
//   8 digits  YYYYMMDD
//   7 digits  CYYMMDD   C 0 is 19YY, 1 is 20YY (IBM i and many host programs)
//   6 digits  YYMMDD    YY 00-49 is 20YY, 50-99 is 19YY
#pragma once

#include <cstdint>

#include "definition/date_fields.h"

namespace sheet {

// D1 with the protection bit: the date format that shows day, month and
// year (1-2-3 writes it DD-MMM-YY).
inline constexpr uint8_t kDateFormat = 0xF2;

// True for a format byte of D1, protected or not.
constexpr bool is_date_format(uint8_t format) { return (format & 0x7F) == (kDateFormat & 0x7F); }

struct CivilDate {
  int year = 0;
  int month = 0;
  int day = 0;
};

// The first and last day a serial holds: 1900-01-01 and 9999-12-31.
inline constexpr int32_t kFirstSerial = 1;
inline constexpr int32_t kLastSerial = 2958465;

// The serial of date; false for a day that does not exist or lies outside
// 1900-01-01..9999-12-31.
bool date_serial(const CivilDate& date, int32_t& serial);

// The day of a serial; false for one that is not whole, lies outside
// kFirstSerial..kLastSerial, or is 60 (no day).
bool serial_date(double serial, CivilDate& date);

// The day that value, the number of a field of that date form (6, 7 or 8,
// or kFormByValue: see date_form), stands for; false when it is no whole
// number of 0..99999999 or its digits are no day.
bool date_of_digits(double value, int form, CivilDate& date);

}  // namespace sheet
