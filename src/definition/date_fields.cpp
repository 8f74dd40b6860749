/*
 * Decides whether a field or HEAD item with the format letter D can hold a date. Both checks pass
 * type, length and decimals to date_fault, which relies on date_form for the digit count, and turn
 * the fault they get into one message and -1. Nothing is stored, so the calls need no order.
 */
#include "definition/date_fields.h"

#include "platform/console.h"

namespace {

enum class DateFault : uint8_t { None, TextField, Decimals, TooFewDigits };

// The first fault found wins: a P field of 2 bytes with decimals is reported for its decimals, not
// for its 3 digits. The type test must come first, because date_form gives kNoDateForm for text
// too.
DateFault date_fault(char typeLetter, int length, uint8_t decimals) {
  if (!is_number_type(typeLetter) || is_float_type(typeLetter)) return DateFault::TextField;  // floats hold no digits
  if (decimals != kNoDecimals) return DateFault::Decimals;
  if (date_form(typeLetter, length) == kNoDateForm) return DateFault::TooFewDigits;
  return DateFault::None;
}

}  // namespace

int date_form(char typeLetter, int length) {
  int digits = 0;
  switch (typeLetter) {
    case 'Z':
    case 'Y':
    case 'N': digits = length; break;
    case 'M':
    case 'T': digits = length - 1; break;
    // Two digits a byte, less the sign's half byte: 4 bytes give 7 digits, form 7; 3 bytes give 5,
    // too few.
    case 'P': digits = 2 * length - 1; break;
    case 'B':
    case 'U': return length >= 3 ? kFormByValue : kNoDateForm;  // 2 bytes hold five digits
    case 'R': return length >= 6 ? kFormByValue : kNoDateForm;  // its signs and commas are no digits
    default: return kNoDateForm;
  }
  if (digits < 6) return kNoDateForm;
  return digits > 8 ? kFormByValue : digits;
}

int check_date_fields(const FieldLayout& layout, const char* fileName, int fileLineNumber) {
  for (int i = 0; i < layout.fieldCount; ++i) {
    const FieldSpec& field = layout.fields[static_cast<size_t>(i)];
    if (field.formatLetter != kDateLetter || field.typeLetter == 'S') continue;
    // Any value but kNoDecimals counts as decimals, so the 0 makes a field with pointRight above 0
    // fail as DateFault::Decimals.
    uint8_t decimals = field.pointRight > 0 ? 0 : field.decimals;  // a scale is no date's
    switch (date_fault(field.typeLetter, field.length, decimals)) {
      case DateFault::None: continue;
      case DateFault::TextField:
        SAY("%s(%5d):日付(D)は数値の項目(Z,P,N,B,U)に指定してください [ %d 番目の項目]\n", fileName, fileLineNumber,
            i + 1);
        return -1;
      case DateFault::Decimals:
        SAY("%s(%5d):日付(D)の項目に小数桁は指定できません [ %d 番目の項目]\n", fileName, fileLineNumber, i + 1);
        return -1;
      case DateFault::TooFewDigits:
        SAY("%s(%5d):日付(D)の項目は6桁以上にしてください [ %d 番目の項目]\n", fileName, fileLineNumber, i + 1);
        return -1;
    }
  }
  return 0;
}

int check_date_item(const HeaderItem& item, int length, const char* keyword, const char* fileName, int fileLineNumber) {
  if (item.formatLetter != kDateLetter) return 0;
  switch (date_fault(item.typeLetter, length, item.decimals)) {
    case DateFault::None: return 0;
    case DateFault::TextField:
      SAY("%s(%5d):%sの日付(D)は数値の型(Z,P,N,B,U)に指定してください\n", fileName, fileLineNumber, keyword);
      break;
    case DateFault::Decimals:
      SAY("%s(%5d):%sの日付(D)に小数桁は指定できません\n", fileName, fileLineNumber, keyword);
      break;
    case DateFault::TooFewDigits:
      SAY("%s(%5d):%sの日付(D)は6桁以上にしてください\n", fileName, fileLineNumber, keyword);
      break;
  }
  return -1;
}
