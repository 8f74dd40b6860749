/*
 * Builds a tree of data items from the tokens of a copybook. read_data_entries alternates between
 * two helpers: EntryReader consumes one entry, from its level number through its period, and
 * TreeBuilder hangs the item under the open item of the next lower level. Level-88 values are
 * attached to the item added last, while level-66 entries are passed over. Both helpers write to
 * the caller's fault and stop at the first one, so the records are complete only when the result
 * is true.
 */
#include "cpy2par/data_entries.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

namespace {

// The keys are in upper case, so a word must go through upper_word before the lookup. FLOAT-SHORT
// and FLOAT-LONG have usages of their own, apart from COMP-1 and COMP-2, whose form depends on the
// --float option.
const std::map<std::string, Usage>& usage_words() {
  static const std::map<std::string, Usage> words = {{"DISPLAY", Usage::Display},
                                                     {"DISPLAY-1", Usage::Dbcs},
                                                     {"NATIONAL", Usage::National},
                                                     {"COMP-3", Usage::Packed},
                                                     {"COMPUTATIONAL-3", Usage::Packed},
                                                     {"PACKED-DECIMAL", Usage::Packed},
                                                     {"COMP", Usage::Binary},
                                                     {"COMPUTATIONAL", Usage::Binary},
                                                     {"COMP-4", Usage::Binary},
                                                     {"COMPUTATIONAL-4", Usage::Binary},
                                                     {"COMP-5", Usage::Binary},
                                                     {"COMPUTATIONAL-5", Usage::Binary},
                                                     {"BINARY", Usage::Binary},
                                                     {"COMP-1", Usage::Float4},
                                                     {"COMPUTATIONAL-1", Usage::Float4},
                                                     {"COMP-2", Usage::Float8},
                                                     {"COMPUTATIONAL-2", Usage::Float8},
                                                     {"FLOAT-SHORT", Usage::FloatShort},
                                                     {"FLOAT-LONG", Usage::FloatLong}};
  return words;
}

// Words that begin a clause: they end a VALUE clause or a list of names.
bool is_clause_word(const std::string& upper) {
  // Usage words count as well, because USAGE may be left out: in "05 A VALUE 1 COMP-3" the value
  // has to end before COMP-3.
  static const std::set<std::string> words = {"PIC",     "PICTURE",      "USAGE",  "REDEFINES",  "OCCURS",
                                              "VALUE",   "VALUES",       "SIGN",   "LEADING",    "TRAILING",
                                              "SYNC",    "SYNCHRONIZED", "JUST",   "JUSTIFIED",  "BLANK",
                                              "GLOBAL",  "EXTERNAL",     "INDEXED", "ASCENDING", "DESCENDING"};
  return words.count(upper) != 0 || usage_words().count(upper) != 0;
}

// Why a token may stand where no entry can: the sequence area or the
// columns past 72 of a fixed-form copybook read as free form.
std::string form_hint(const Token& token) {
  // The second test wants the whole token inside columns 1-6: "000100" at column 1 gives 1 + 6 = 7
  // and gets the hint, at column 2 it gives 8 and does not. Column 0 marks no real place and gets
  // none.
  if (token.column > 72) return " (past column 72, where fixed form ends: is the copybook in fixed form?)";
  if (token.column >= 1 && token.column <= 6 && token.column + token.text.size() <= 7)
    return " (in columns 1-6, the sequence area of fixed form: is the copybook in fixed form?)";
  return "";
}

// Six digits at most, so the std::stoi calls that follow cannot overflow. A sequence number such
// as "000100" passes here, becomes level 100 in read_level and is refused there with the hint on
// the form.
bool is_number_word(const std::string& word) {
  if (word.empty() || word.size() > 6) return false;
  for (char c : word) {
    // The cast matters for CP932 bytes from 0x80 on: where char is signed they are negative, and
    // std::isdigit is undefined for such values.
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// Reads one entry after another from the tokens.
class EntryReader {
 public:
  EntryReader(const std::vector<Token>& tokens, CopybookFault& fault) : tokens_(tokens), fault_(fault) {}

  bool at_end() const { return at_ >= tokens_.size(); }
  // Reads the next entry; skipped is set for 66 and 88 entries, and an 88
  // entry's values go to condition.
  bool read_entry(DataItem& item, bool& skipped, Condition& condition);

 private:
  const Token* peek() const { return at_ < tokens_.size() ? &tokens_[at_] : nullptr; }
  // Empty for a literal, a period and the end of the tokens, so a quoted 'VALUE' is not mistaken
  // for the keyword.
  std::string peek_upper() const {
    const Token* token = peek();
    return token && token->kind == Token::Word ? upper_word(token->text) : "";
  }
  // Moves on only when the word matches, so optional words such as IS can be taken with the result
  // ignored. The word must be given in upper case.
  bool take(const char* word) {
    if (peek_upper() != word) return false;
    ++at_;
    return true;
  }
  bool fail(const Token& at, const std::string& message) {
    fault_ = {at.line, message, at.source};
    return false;
  }
  // The token at at_, or the last one when the tokens have ended.
  const Token& here() const { return tokens_[std::min(at_, tokens_.size() - 1)]; }
  bool read_level(DataItem& item);
  bool read_clause(DataItem& item);
  bool read_picture(DataItem& item);
  bool read_usage(DataItem& item, const std::string& word);
  bool read_times(const Token& clause, int& times);
  bool read_occurs(DataItem& item);
  void read_condition(Condition& condition);
  bool read_sign(DataItem& item);
  void skip_words_until_clause();
  void skip_entry();

  // Tokens and fault belong to the caller and must outlive the reader.
  const std::vector<Token>& tokens_;
  CopybookFault& fault_;
  // The next token to read; apart from the fault it is the one thing the reader changes about
  // itself.
  size_t at_ = 0;
};

// Needs a token at at_, which the loop in read_data_entries makes sure of through at_end.
bool EntryReader::read_level(DataItem& item) {
  const Token& token = tokens_[at_];
  std::string upper = upper_word(token.text);
  if (token.kind != Token::Word || !is_number_word(token.text))
    return fail(token, "a level number was expected at column " + std::to_string(token.column) + ", not \"" +
                           token.text + "\"" + form_hint(token));
  item.level = std::stoi(token.text);
  item.line = token.line;
  item.source = token.source;
  bool known = (item.level >= 1 && item.level <= 49) || item.level == 66 || item.level == 77 || item.level == 88;
  // Level 0 is refused as well: "00" is a number word but lies in none of the ranges.
  if (!known) return fail(token, "level " + token.text + " is none of 01-49, 66, 77 and 88" + form_hint(token));
  ++at_;
  return true;
}

bool EntryReader::read_entry(DataItem& item, bool& skipped, Condition& condition) {
  if (!read_level(item)) return false;
  skipped = item.level == 66 || item.level == 88;
  if (item.level == 88) {
    // The item of an 88 entry is not added to the tree, so its place is copied to the condition,
    // which is kept.
    condition.line = item.line;
    condition.source = item.source;
    read_condition(condition);
  } else if (skipped) {
    skip_entry();
  }
  if (skipped) return true;
  const Token* name = peek();
  // An entry may have no name: in "05 PIC X(3)." the word PIC begins a clause, so the name stays
  // empty and the item counts as filler.
  if (name && name->kind == Token::Word && !is_clause_word(upper_word(name->text))) {
    item.name = name->text;
    ++at_;
  }
  // Each read_clause either moves at_ forward or fails, and the loop relies on that to end. When a
  // period is missing, the next level number is read as a clause: "05 A PIC X 05 B" fails at the
  // second 05.
  while (peek() && peek()->kind != Token::Period) {
    if (!read_clause(item)) return false;
  }
  // The last entry may end with the tokens instead of a period.
  if (peek()) ++at_;  // the period
  return true;
}

// Dispatches on the first word of the clause. token stays bound to that word while at_ moves on,
// so a fault can still point to where the clause began.
bool EntryReader::read_clause(DataItem& item) {
  const Token& token = tokens_[at_];
  std::string word = peek_upper();
  if (token.kind != Token::Word) return fail(token, "a literal out of place: " + token.text);
  // Usage and sign words are handled before at_ moves, because read_usage and read_sign step over
  // those words themselves.
  if (usage_words().count(word)) return read_usage(item, word);
  if (word == "SIGN" || word == "LEADING" || word == "TRAILING") return read_sign(item);
  ++at_;
  if (word == "PIC" || word == "PICTURE") return read_picture(item);
  if (word == "USAGE") {
    take("IS");
    // At the end of the tokens or at a literal the word is empty, which no usage matches, so
    // read_usage reports it as unknown.
    return read_usage(item, peek_upper());
  }
  if (word == "REDEFINES") {
    const Token* target = peek();
    if (!target || target->kind != Token::Word) return fail(token, "REDEFINES needs the name of an item");
    item.redefines = target->text;
    ++at_;
    return true;
  }
  if (word == "OCCURS") return read_occurs(item);
  if (word == "SIGN" || word == "LEADING" || word == "TRAILING") return --at_, read_sign(item);
  if (word == "SYNC" || word == "SYNCHRONIZED") {
    item.synchronized = true;
    if (!take("LEFT")) take("RIGHT");
    return true;
  }
  if (word == "VALUE" || word == "VALUES" || word == "JUST" || word == "JUSTIFIED" || word == "BLANK" ||
      word == "GLOBAL" || word == "EXTERNAL") {
    skip_words_until_clause();  // what these clauses say does not change the bytes
    return true;
  }
  return fail(token, "\"" + token.text + "\" is no clause of a data description entry");
}

bool EntryReader::read_picture(DataItem& item) {
  take("IS");
  const Token* text = peek();
  // When the copybook ends after PIC there is no token to blame, and here() gives the last one
  // instead.
  const Token& place = here();
  if (!text || text->kind != Token::Word) return fail(place, "PICTURE needs a character string");
  std::string error;
  if (!parse_picture(text->text, item.picture, error)) return fail(place, "bad PICTURE " + text->text + ": " + error);
  // Set only once the picture has been parsed; TreeBuilder refuses items under an item that has
  // it.
  item.hasPicture = true;
  ++at_;
  return true;
}

// Expects at_ on the usage word itself and word as its upper-case form. A second usage in the same
// entry replaces the first.
bool EntryReader::read_usage(DataItem& item, const std::string& word) {
  auto found = usage_words().find(word);
  if (found == usage_words().end()) return fail(here(), "unknown usage \"" + (peek() ? peek()->text : "") + "\"");
  item.usage = found->second;
  ++at_;
  return true;
}

// A number of times: a whole number of up to six digits.
bool EntryReader::read_times(const Token& clause, int& times) {
  const Token* count = peek();
  if (!count || count->kind != Token::Word || !is_number_word(count->text))
    return fail(clause, "OCCURS needs a number of times");
  times = std::stoi(count->text);
  ++at_;
  return true;
}

// OCCURS n [TIMES], or OCCURS [m TO] n [TIMES] DEPENDING ON count.
bool EntryReader::read_occurs(DataItem& item) {
  // read_clause has already stepped over OCCURS, so the token before at_ is that word.
  const Token& clause = tokens_[at_ - 1];
  int least = 0;
  if (!read_times(clause, least)) return false;
  // Without TO both bounds are the same number. For "OCCURS 0 TO 5 DEPENDING ON N" both start at
  // 0, then occurs becomes 5 and occursLeast stays 0.
  item.occurs = item.occursLeast = least;
  bool range = take("TO");
  if (range && !read_times(clause, item.occurs)) return false;
  // Refuses "OCCURS 0" by the first test and "OCCURS 5 TO 3" by the second; a least count of 0 is
  // fine in a range.
  if (item.occurs < 1 || item.occurs < least)
    return fail(clause,
                range ? "OCCURS m TO n needs an n from 1 and no less than m" : "OCCURS needs a number of times from 1");
  take("TIMES");
  if (take("DEPENDING")) {
    take("ON");
    const Token* count = peek();
    if (!count || count->kind != Token::Word) return fail(clause, "DEPENDING ON needs the name of the count");
    item.dependingOn = count->text;
    ++at_;
  } else if (range) {
    return fail(clause, "OCCURS m TO n needs DEPENDING ON the item that holds the count");
  }
  // The key and index names are passed over. The skip stops at the next clause word, and these
  // three are among them, so "ASCENDING KEY IS A INDEXED BY I" takes two rounds.
  while (take("ASCENDING") || take("DESCENDING") || take("INDEXED")) {
    take("KEY");
    take("IS");
    take("BY");
    skip_words_until_clause();
  }
  return true;
}

// The values of a level-88 entry: VALUE[S] [IS|ARE] value [THRU value] ...
void EntryReader::read_condition(Condition& condition) {
  const Token* name = peek();
  if (name && name->kind == Token::Word) {
    condition.name = name->text;
    ++at_;
  }
  if (!take("VALUE")) take("VALUES");
  if (!take("IS")) take("ARE");
  // Commas between values are gone since the tokens were split, so values simply follow one
  // another. WHEN ends the list, and skip_entry drops what comes after it.
  while (peek() && peek()->kind != Token::Period && peek_upper() != "WHEN") {
    bool through = take("THRU") || take("THROUGH");
    bool all = take("ALL");
    if (!peek() || peek()->kind == Token::Period) break;
    // THRU turns the value before it into a range: "1 THRU 5 9" gives the range 1 to 5 and then
    // the single value 9.
    if (through && !condition.values.empty()) {
      condition.values.back().last = *peek();
      condition.values.back().range = true;
    } else {
      condition.values.push_back({*peek(), false, {}, all});
    }
    ++at_;
  }
  skip_entry();
}

// Also serves a clause that starts with LEADING or TRAILING, as SIGN is optional. The failure
// below can come only after SIGN was taken, so a token before at_ exists.
bool EntryReader::read_sign(DataItem& item) {
  take("SIGN");
  take("IS");
  if (take("LEADING")) {
    item.sign = SignPlace::Leading;
  } else if (take("TRAILING")) {
    item.sign = SignPlace::Trailing;
  } else {
    return fail(tokens_[at_ - 1], "SIGN needs LEADING or TRAILING");
  }
  if (take("SEPARATE")) {
    item.signSeparate = true;
    take("CHARACTER");
  }
  return true;
}

// Literals are passed over whatever they contain. It stops in front of the clause word or period,
// which the caller still has to read.
void EntryReader::skip_words_until_clause() {
  while (peek() && peek()->kind != Token::Period && !is_clause_word(peek_upper())) ++at_;
}

// Leaves at_ after the period, on the level number of the next entry, or at the end.
void EntryReader::skip_entry() {
  while (peek() && peek()->kind != Token::Period) ++at_;
  if (peek()) ++at_;
}

// Places each entry under the item it belongs to by its level.
class TreeBuilder {
 public:
  // Keeps references, the record name's included, so the arguments must outlive the builder.
  TreeBuilder(const std::string& recordName, std::vector<DataItem>& records, CopybookFault& fault)
      : recordName_(recordName), records_(records), fault_(fault) {}

  bool add(DataItem item) {
    // A level-77 item becomes a record of its own, next to the 01 records.
    if (item.level == 1 || item.level == 77) {
      records_.push_back(std::move(item));
      // Adding a record may move the others in memory, so the old path is dropped here and not
      // used again.
      path_ = {&records_.back()};
      return true;
    }
    if (path_.empty()) {  // entries before any 01 form one record
      records_.push_back(DataItem{});
      records_.back().name = recordName_;
      path_ = {&records_.back()};
    }
    while (!path_.empty() && path_.back()->level >= item.level) path_.pop_back();
    // An 01 record stays open for levels 02 to 49, but a 77 is closed by each of them, which
    // leaves no parent.
    if (path_.empty()) return fail(item, "an item of level " + std::to_string(item.level) + " after a level-77 item");
    // The nearest open item of a lower level. With 01, 05 and 10 open, a new 05 closes the 10 and
    // the old 05 and goes under the 01.
    DataItem& parent = *path_.back();
    if (parent.hasPicture) return fail(item, "an item with a PICTURE cannot have items under it");
    // Items under one parent must share a level: after 01 and 05, an 03 would land under the 01
    // beside the 05 and is refused.
    if (!parent.children.empty() && parent.children.back().level != item.level)
      return fail(item, "level " + std::to_string(item.level) + " matches no level above it");
    // The push may move the earlier items under this parent, but those were closed above, so path_
    // holds no pointer to them. Its remaining pointers lead to the parent and the items above it,
    // which stay put.
    parent.children.push_back(std::move(item));
    path_.push_back(&parent.children.back());
    return true;
  }

  // A level-88 entry belongs to the entry before it.
  void add_condition(Condition condition) {
    // add leaves the new item last in path_, so that is the entry meant. A condition before any
    // item is dropped.
    if (!path_.empty()) path_.back()->conditions.push_back(std::move(condition));
  }

 private:
  bool fail(const DataItem& item, const std::string& message) {
    fault_ = {item.line, message, item.source};
    return false;
  }

  const std::string& recordName_;
  std::vector<DataItem>& records_;
  CopybookFault& fault_;
  // The open items from the record down to the one added last, each under the one before it. The
  // pointers lead into records_ and the children vectors, so those may grow only where add does
  // it.
  std::vector<DataItem*> path_;
};

}  // namespace

// An item without a name counts as FILLER, and the word itself is matched in any case.
bool DataItem::is_filler() const { return name.empty() || upper_word(name) == "FILLER"; }

bool read_data_entries(const std::vector<Token>& tokens, const std::string& recordName, std::vector<DataItem>& records,
                       CopybookFault& fault) {
  records.clear();
  EntryReader reader(tokens, fault);
  TreeBuilder tree(recordName, records, fault);
  while (!reader.at_end()) {
    DataItem item;
    Condition condition;
    bool skipped = false;
    // Entries read before the fault stay in records, so a caller must not use them after false.
    if (!reader.read_entry(item, skipped, condition)) return false;
    // Relies on the order of the entries: the item an 88 belongs to has been added in an earlier
    // round.
    if (item.level == 88) tree.add_condition(std::move(condition));
    if (!skipped && !tree.add(std::move(item))) return false;
  }
  if (records.empty()) fault = {0, "the copybook describes no data item"};
  return !records.empty();
}
