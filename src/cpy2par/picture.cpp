/*
 * Parses a PICTURE string into its category, positions and digit counts. split_symbols cuts the
 * text into symbols with their counts, and parse_picture picks the category from which symbols
 * occur, whatever their order. Only a plain numeric picture goes on to read_numeric, where order
 * matters; an edited one is written out symbol by symbol for a later reader. Failures travel in
 * the error string, which parse_picture clears first because read_numeric takes a non-empty one as
 * its own.
 */
#include "cpy2par/picture.h"

#include <cstring>
#include <cctype>
#include <map>
#include <vector>

#include "platform/ascii.h"

namespace {

constexpr long kMaxRepetition = 100000;  // far beyond any record
constexpr long kMaxEditPositions = 65536;  // an edited picture written out, far beyond any field

// The symbols of a picture with their repetition: "S9(3)V99" gives S 1,
// 9 3, V 1, 9 2. CR and DB are one symbol each.
struct Symbol {
  std::string symbol;
  long count = 1;
};

// The insertion characters B, 0 and / count as edit symbols too, so 99B is edited; S, V and P do
// not.
bool is_edit_symbol(const std::string& s) {
  return s == "CR" || s == "DB" || (s.size() == 1 && std::strchr("Z*B0/,.+-$\\", s[0]) != nullptr);
}

// Expects at on the opening parenthesis and leaves it just past the closing one; on failure it
// does not move. "(12)" gives 12, while "()" and "(0)" are refused by the count < 1 test.
bool read_count(const std::string& text, size_t& at, long& count, std::string& error) {
  size_t close = text.find(')', at);
  count = 0;
  for (size_t i = at + 1; i < close && close != std::string::npos; ++i) {
    // Testing the count before each further digit keeps it from overflowing on a long run of
    // digits: it never passes 1,000,009.
    if (!std::isdigit(static_cast<unsigned char>(text[i])) || count > kMaxRepetition) {
      close = std::string::npos;
      break;
    }
    count = count * 10 + (text[i] - '0');
  }
  if (close == std::string::npos || count < 1 || count > kMaxRepetition) {
    error = "a repetition count in parentheses must be a number from 1";
    return false;
  }
  at = close + 1;
  return true;
}

bool split_symbols(const std::string& text, std::vector<Symbol>& symbols, std::string& error) {
  for (size_t at = 0; at < text.size();) {
    std::string symbol(1, to_upper_ascii(text[at]));
    std::string pair = symbol + (at + 1 < text.size() ? std::string(1, to_upper_ascii(text[at + 1])) : "");
    if (pair == "CR" || pair == "DB") symbol = pair;
    // strchr also finds the terminating null of its list, so a null character has to be ruled out
    // first. C and D are known only within CR and DB.
    bool known = symbol.size() == 2 || (symbol[0] != '\0' && std::strchr("XAN9GSVPZ*B0/,.+-$\\", symbol[0]));
    if (!known) {
      error = "the character '" + std::string(1, text[at]) + "' has no meaning in a picture";
      return false;
    }
    at += symbol.size();
    long count = 1;
    if (at < text.size() && text[at] == '(' && !read_count(text, at, count, error)) return false;
    // Equal neighbours stay separate entries: "99" gives two of count 1 and "9(2)" one of count 2,
    // so users of the list must add them up.
    symbols.push_back({symbol, count});
  }
  if (symbols.empty()) error = "an empty picture";
  return !symbols.empty();
}

// Where a numeric picture's P positions stand, from what comes before and
// after them.
Picture::ScalingPlace scaling_place(const Picture& picture, bool before, bool after, bool digitAfterP) {
  // PP9 gives ScalingBefore and 9PP ScalingAfter. 9P9, P9P, P9V9 and 9V9P give ScalingElsewhere.
  if (!before && !after) return Picture::NoScaling;
  if (digitAfterP || (before && after)) return Picture::ScalingElsewhere;
  if (before)
    return picture.integerDigits > 0 && picture.fractionDigits > 0 ? Picture::ScalingElsewhere : Picture::ScalingBefore;
  return picture.fractionDigits > 0 ? Picture::ScalingElsewhere : Picture::ScalingAfter;
}

// S first and once, V once, digits or P present: a number's picture.
bool read_numeric(const std::vector<Symbol>& symbols, Picture& picture, std::string& error) {
  // S9(3)V99 gives 3 integer digits, 2 fraction digits and 5 positions. P adds to scaling alone,
  // so 999PP has 3 positions and a scaling of 2.
  bool point = false, digit = false, pBefore = false, pAfter = false, digitAfterP = false;
  for (size_t i = 0; i < symbols.size(); ++i) {
    const std::string& s = symbols[i].symbol;
    if (s == "S" && (i != 0 || symbols[i].count != 1)) error = "S must lead the picture, once";
    if (s == "V" && (point || symbols[i].count != 1)) error = "V may stand once";
    if (!error.empty()) return false;
    if (s == "S") picture.isSigned = true;
    if (s == "V") point = true;
    if (s == "P") {
      picture.scaling += static_cast<int>(symbols[i].count);
      (digit ? pAfter : pBefore) = true;
    }
    if (s == "9") {
      (point ? picture.fractionDigits : picture.integerDigits) += static_cast<int>(symbols[i].count);
      // pAfter is set only by a P that follows a 9, so this marks a P standing between digits, as
      // in 9P9.
      digitAfterP = digitAfterP || pAfter;
      digit = true;
    }
  }
  picture.scalingPlace = scaling_place(picture, pBefore, pAfter, digitAfterP);
  picture.category = Picture::Numeric;
  picture.positions = picture.integerDigits + picture.fractionDigits;
  if (picture.positions == 0) error = "a numeric picture needs a 9";
  return error.empty();
}

// The symbols one a position (V too), CR and DB as their two letters.
std::string written_out(const std::vector<Symbol>& symbols) {
  std::string text;
  for (const Symbol& s : symbols) {
    // CR and DB go in once whatever their count, matching the two positions parse_picture gives
    // them.
    if (s.symbol.size() == 2) {
      text += s.symbol;
    } else {
      text.append(static_cast<size_t>(s.count), s.symbol[0]);
    }
  }
  return text;
}

}  // namespace

bool parse_picture(const std::string& text, Picture& picture, std::string& error) {
  picture = {};
  error.clear();
  std::vector<Symbol> symbols;
  if (!split_symbols(text, symbols, error)) return false;
  std::map<std::string, long> counts;
  long positions = 0;
  for (const Symbol& s : symbols) {
    counts[s.symbol] += s.count;
    // V, P and S take no position: $$$9V99 has 6, though its written-out form has 7 characters.
    // ZZ,ZZ9.99- has 10.
    if (s.symbol != "V" && s.symbol != "P" && s.symbol != "S") positions += s.symbol.size() == 2 ? 2 : s.count;
  }
  auto has = [&](const char* symbol) { return counts.count(symbol) != 0; };
  bool edits = false;
  for (const auto& [symbol, count] : counts) edits = edits || is_edit_symbol(symbol);
  // True when B, 0 and / are the only edit symbols, which text and national pictures may hold:
  // XXBXX stays alphanumeric.
  bool insertionsOnly = !has("Z") && !has("*") && !has(",") && !has(".") && !has("+") && !has("-") && !has("CR") &&
                        !has("DB") && !has("$") && !has("\\");
  bool numberSymbols = has("S") || has("V") || has("P");
  picture.positions = static_cast<int>(positions);
  // The tests run from narrow to wide. A 9 may stand beside X or A but not beside N or G, and S or
  // P with an edit symbol, as in S9.99, falls through to the error.
  if ((has("N") || has("G")) && !has("X") && !has("A") && !has("9") && insertionsOnly && !numberSymbols) {
    picture.category = Picture::National;
    picture.graphic = has("G");
  } else if ((has("X") || has("A")) && !has("N") && !has("G") && insertionsOnly && !numberSymbols) {
    picture.category = Picture::Alphanumeric;
  } else if (!has("X") && !has("A") && !has("N") && !has("G") && !edits) {
    return read_numeric(symbols, picture, error);
  } else if (!has("X") && !has("A") && !has("N") && !has("G") && !has("S") && !has("P")) {
    picture.category = Picture::NumericEdited;
    // A picture with more positions keeps its category but leaves editSymbols empty. The order of
    // the symbols is not checked here.
    if (positions <= kMaxEditPositions) picture.editSymbols = written_out(symbols);
  } else {
    error = "a picture that mixes symbols of different kinds";
    return false;
  }
  return true;
}
