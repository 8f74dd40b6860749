#include "cpy2par/edited_picture.h"

#include <algorithm>
#include <cstddef>

namespace {

bool is_sign(char c) { return c == '+' || c == '-'; }
bool is_currency(char c) { return c == '$' || c == '\\'; }

EditedReading unreadable(const std::string& why) { return {false, 0, why}; }

// The symbols without a sign after the digits (CR, DB, + or -); none is
// taken when a sign leads, as a picture has one sign.
std::string without_trailing_sign(const std::string& symbols) {
  if (symbols.empty() || is_sign(symbols[0])) return symbols;
  size_t size = symbols.size();
  if (size >= 2 && (symbols.compare(size - 2, 2, "CR") == 0 || symbols.compare(size - 2, 2, "DB") == 0))
    return symbols.substr(0, size - 2);
  return is_sign(symbols.back()) ? symbols.substr(0, size - 1) : symbols;
}

// The digit positions of a picture after its leading sign or currency
// sign: a fixed one (one symbol) must stand right before a 9 or the point,
// since zero suppression would print blanks between it and the digits; the
// symbols of a floating one after the first are digit positions that
// print blanks, as Z's. False, with why, when the picture cannot print a
// number text.
bool take_leading(std::string& body, bool currency, std::string& why) {
  bool signTaken = false, fixedTaken = false;
  while (!body.empty() && ((is_sign(body[0]) && !signTaken) || is_currency(body[0]))) {
    char lead = body[0];
    if (is_currency(lead) && !currency) return why = "a currency sign, which N fields do not read", false;
    size_t run = std::min(body.find_first_not_of(std::string(1, lead) + ","), body.size());
    auto count = std::count(body.begin(), body.begin() + static_cast<std::ptrdiff_t>(run), lead);
    body.erase(0, 1);
    bool floating = count >= 2;
    if ((floating && fixedTaken) || (!floating && !body.empty() && body[0] == 'Z'))
      return why = "blanks that zero suppression leaves after a fixed sign or currency sign", false;
    if (floating) std::replace(body.begin(), body.end(), lead, 'Z');
    if (floating || is_currency(lead)) return true;
    signTaken = fixedTaken = true;  // a currency sign may follow a fixed sign
  }
  return true;
}

// Commas before the point, each followed by three digit positions, at most
// three before the first.
bool grouped_in_threes(const std::string& integer) {
  size_t comma = integer.find(',');
  if (comma == std::string::npos) return true;
  if (comma > 3) return false;
  for (size_t at = comma; at < integer.size(); at += 4) {
    if (integer[at] != ',' || integer.size() - at < 4 || integer.substr(at + 1, 3).find(',') != std::string::npos)
      return false;
  }
  return true;
}

// Z and 9 digit positions, Z's first, with commas and one point or V;
// Z's after the point only when the picture has no 9.
EditedReading read_digits(const std::string& body) {
  const EditedReading noNumber = unreadable("symbols in an order that prints no number");
  if (body.find_first_not_of("Z9,.V") != std::string::npos || body.find_first_of("Z9") == std::string::npos)
    return noNumber;
  size_t point = body.find_first_of(".V");
  if (point != std::string::npos && body.find_first_of(".V", point + 1) != std::string::npos) return noNumber;
  std::string integer = body.substr(0, point);
  std::string fraction = point == std::string::npos ? "" : body.substr(point + 1);
  size_t nine = integer.find('9');
  if (nine != std::string::npos && integer.find('Z', nine) != std::string::npos) return noNumber;
  if (fraction.find(',') != std::string::npos) return noNumber;
  if (fraction.find('Z') != std::string::npos && body.find('9') != std::string::npos) return noNumber;
  if (!grouped_in_threes(integer)) return unreadable("commas that do not group the digits in threes");
  int decimals = point != std::string::npos && body[point] == 'V' ? static_cast<int>(fraction.size()) : 0;
  return {true, decimals, ""};
}

}  // namespace

EditedReading read_edited_picture(const std::string& symbols, bool currency) {
  if (symbols.find('*') != std::string::npos) return unreadable("check protection (*)");
  std::string body = without_trailing_sign(symbols);
  if (body.find_first_of("B0/") != std::string::npos) return unreadable("insertion characters (B, 0, /)");
  std::string why;
  if (!take_leading(body, currency, why)) return unreadable(why);
  return read_digits(body);
}
