/*
 * Replaces COPY statements in a token list by the tokens of the member files they name. Expander
 * scans for the word COPY, parses the statement, finds and reads the member, expands the member's
 * own statements by recursion, and only then applies REPLACING and appends the result to the outer
 * list. A chain of resolved paths catches a member that includes itself, and a running token count
 * bounds the text. A parsed statement points into the list being scanned, so that list must stay
 * unchanged until its scan ends. The first fault ends the expansion, false being passed up through
 * each level.
 */
#include "cpy2par/copy_statements.h"

#include <sys/stat.h>

#include <climits>
#include <cstdlib>

#include "platform/ascii.h"

namespace {

// Compared with the chain's length. With the copybook's own path as its first entry, the 32nd
// nested member is still let in and the 33rd is a fault.
constexpr int kMaxNesting = 32;
constexpr size_t kMaxTokens = size_t{1} << 21;  // far past any record's entries

// One operand pair of REPLACING. Tag: a word delimited by colons or
// parentheses (":TAG:", "(TAG)"), replaced wherever it stands inside a word.
struct Replacement {
  // Text compares whole tokens and may span several. The other modes rewrite part of one word, so
  // there from is exactly one word and to at most one token.
  enum Mode { Text, Leading, Trailing, Tag } mode = Text;
  std::vector<Token> from, to;
};

struct CopyStatement {
  std::string name, library;
  std::vector<Replacement> replacements;
  const Token* start = nullptr;  // the word COPY
};

std::string lower_word(const std::string& word) {
  std::string lower = word;
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

// word must be given in upper case, as only the token's side is folded. A quoted literal does not
// match, whatever its text.
bool is_word(const Token& token, const char* word) {
  return token.kind == Token::Word && upper_word(token.text) == word;
}

bool same_token(const Token& a, const Token& b) {
  if (a.kind != b.kind) return false;
  return a.kind == Token::Word ? upper_word(a.text) == upper_word(b.text) : a.text == b.text;
}

// A name as written, or a literal's text between its quotes.
std::string name_text(const Token& token) {
  if (token.kind != Token::Literal || token.text.size() < 2) return token.text;
  return token.text.substr(1, token.text.size() - 2);
}

// Returns false so that a caller can record the fault and leave in one statement.
bool fail(CopybookFault& fault, const Token& at, const std::string& message) {
  fault = {at.line, message, at.source};
  return false;
}

// Reads the pseudo-text from the token at (which begins with "=="): its
// words, without the delimiters.
bool pseudo_text(const std::vector<Token>& tokens, size_t& at, std::vector<Token>& text, CopybookFault& fault) {
  const Token& opening = tokens[at];
  std::string piece = opening.text.substr(2);
  bool first = true;
  for (;;) {
    // The token ==A== closes at once and gives A. The tokens ==A and B== give A, then B. The token
    // ==== gives no words, which as the BY operand deletes what was matched.
    bool closes =
        piece.size() >= 2 && piece.compare(piece.size() - 2, 2, "==") == 0 && (!first || opening.text.size() >= 4);
    if (closes) piece.resize(piece.size() - 2);
    // The copy keeps the token's kind and place, so a literal inside pseudo-text is still compared
    // as a literal.
    Token word = tokens[at];
    if (first) word.kind = Token::Word;
    word.text = piece;
    if (!piece.empty()) text.push_back(word);
    ++at;
    if (closes) return true;
    if (at >= tokens.size()) return fail(fault, opening, "pseudo-text that does not end with ==");
    piece = tokens[at].text;
    first = false;
  }
}

// One operand: pseudo-text, or a single word or literal.
bool operand(const std::vector<Token>& tokens, size_t& at, std::vector<Token>& text, CopybookFault& fault) {
  // tokens[at - 1] exists, since at least the word COPY stands before an operand.
  if (at >= tokens.size() || tokens[at].kind == Token::Period)
    return fail(fault, tokens[at - 1], "REPLACING needs an operand here");
  if (tokens[at].kind == Token::Word && tokens[at].text.rfind("==", 0) == 0)
    return pseudo_text(tokens, at, text, fault);
  text.push_back(tokens[at++]);
  return true;
}

bool is_tag(const std::vector<Token>& from) {
  // The minimum of three characters keeps :: from being a tag; it has nothing between its
  // delimiters.
  if (from.size() != 1 || from[0].kind != Token::Word || from[0].text.size() < 3) return false;
  const std::string& word = from[0].text;
  return (word.front() == ':' && word.back() == ':') || (word.front() == '(' && word.back() == ')');
}

bool read_replacement(const std::vector<Token>& tokens, size_t& at, Replacement& pair, CopybookFault& fault) {
  if (is_word(tokens[at], "LEADING")) pair.mode = Replacement::Leading;
  if (is_word(tokens[at], "TRAILING")) pair.mode = Replacement::Trailing;
  if (pair.mode != Replacement::Text) ++at;
  const Token& start = tokens[at - 1];
  if (!operand(tokens, at, pair.from, fault)) return false;
  if (at >= tokens.size() || !is_word(tokens[at], "BY")) return fail(fault, start, "REPLACING needs BY");
  ++at;
  if (!operand(tokens, at, pair.to, fault)) return false;
  if (pair.from.empty()) return fail(fault, start, "REPLACING needs text to replace");
  // A keyword outranks the tag's shape: LEADING with :A: changes only the start of a word, while
  // :A: alone changes each place it stands.
  if (pair.mode == Replacement::Text && is_tag(pair.from)) pair.mode = Replacement::Tag;
  bool partial = pair.mode != Replacement::Text;
  // An empty to is allowed and cuts the matched part out of the word.
  if (partial && (pair.from.size() != 1 || pair.to.size() > 1 || pair.from[0].kind != Token::Word))
    return fail(fault, start, "LEADING, TRAILING and a :TAG: replace one word by one word");
  return true;
}

// Reads the COPY statement whose word COPY is at tokens[at]; at is left
// after its period.
bool read_statement(const std::vector<Token>& tokens, size_t& at, CopyStatement& statement, CopybookFault& fault) {
  statement.start = &tokens[at];
  ++at;
  if (at >= tokens.size() || tokens[at].kind == Token::Period)
    return fail(fault, *statement.start, "COPY needs the name of a member");
  statement.name = name_text(tokens[at++]);
  if (at < tokens.size() && (is_word(tokens[at], "OF") || is_word(tokens[at], "IN"))) {
    if (++at >= tokens.size() || tokens[at].kind == Token::Period)
      return fail(fault, *statement.start, "COPY ... OF needs the name of a library");
    statement.library = name_text(tokens[at++]);
  }
  if (at < tokens.size() && is_word(tokens[at], "SUPPRESS")) ++at;
  if (at < tokens.size() && is_word(tokens[at], "REPLACING")) {
    ++at;
    // Reading a pair before testing for the period makes REPLACING followed directly by a period a
    // fault.
    do {
      Replacement pair;
      if (!read_replacement(tokens, at, pair, fault)) return false;
      statement.replacements.push_back(std::move(pair));
    } while (at < tokens.size() && tokens[at].kind != Token::Period);
  }
  if (at >= tokens.size() || tokens[at].kind != Token::Period)
    return fail(fault, *statement.start, "a COPY statement ends with a period");
  ++at;
  return true;
}

// Folders and devices that bear a member's name are passed over, so the search goes on to the next
// candidate.
bool is_regular_file(const std::string& path) {
  struct stat status;
  return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// Keeps the order of first appearance, which find_member uses as its search order.
void add_once(std::vector<std::string>& names, const std::string& name) {
  for (const std::string& other : names) {
    if (other == name) return;
  }
  names.push_back(name);
}

// A name as written, in lower case and in upper case.
std::vector<std::string> spellings(const std::string& name) {
  std::vector<std::string> names;
  for (const std::string& spelling : {name, lower_word(name), upper_word(name)}) add_once(names, spelling);
  return names;
}

// The member's path: the first file of the folders that holds it.
bool find_member(const CopyLibrary& library, const CopyStatement& statement, std::string& path) {
  std::vector<std::string> files, folders{""};
  // For Abc the candidates begin Abc.cpy, Abc.CPY, abc.cpy, abc.CPY. The bare name comes last and
  // serves a name written with its extension.
  for (const char* extension : {".cpy", ".cob", ".cbl", ""}) {
    for (const std::string& name : spellings(statement.name)) {
      for (const std::string& ending : spellings(extension)) add_once(files, name + ending);
    }
  }
  // With a library named, only its subfolder of each include folder is searched, not the include
  // folder itself.
  if (!statement.library.empty()) folders = spellings(statement.library + "/");
  // An absolute path is tried exactly as written, without folders, extensions or other spellings.
  if (!statement.name.empty() && statement.name[0] == '/') return is_regular_file(path = statement.name);
  // Folder order outranks extension and spelling: X.cbl in the first folder wins over X.cpy in the
  // second.
  for (const std::string& folder : library.folders) {
    std::string base = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    for (const std::string& inner : folders) {
      for (const std::string& file : files) {
        path = base + inner + file;
        if (is_regular_file(path)) return true;
      }
    }
  }
  return false;
}

// Resolves links and dot segments so that two spellings of one file compare equal in the chain. If
// that fails, the path stands as given.
std::string real_path(const std::string& path) {
  char resolved[PATH_MAX];
  return ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

// Matches on upper-case copies but cuts from the token's own text, so the rest of the word keeps
// its case. This relies on upper_word keeping the length. word is set only when the result is
// true, and may then be empty.
bool word_replaced(const Token& token, const Replacement& pair, std::string& word) {
  const std::string& from = pair.from[0].text;
  std::string to = pair.to.empty() ? "" : pair.to[0].text;
  std::string upper = upper_word(token.text), key = upper_word(from);
  if (token.kind != Token::Word || upper.size() < key.size()) return false;
  if (pair.mode == Replacement::Leading && upper.compare(0, key.size(), key) == 0) {
    word = to + token.text.substr(key.size());
  } else if (pair.mode == Replacement::Trailing && upper.compare(upper.size() - key.size(), key.size(), key) == 0) {
    word = token.text.substr(0, token.text.size() - key.size()) + to;
  } else if (pair.mode == Replacement::Tag && upper.find(key) != std::string::npos) {
    word.clear();
    // With X for :T:, the word :T:-A-:T: gives X at 0, then -A- and X at 6, and ends at 9 with an
    // empty rest: X-A-X. The search resumes after each key, so inserted text is not searched
    // again.
    for (size_t at = 0, found; at <= upper.size(); at = found + key.size()) {
      found = upper.find(key, at);
      word += token.text.substr(at, found == std::string::npos ? std::string::npos : found - at);
      if (found == std::string::npos) break;
      word += to;
    }
  } else {
    return false;
  }
  return true;
}

bool text_matches(const std::vector<Token>& tokens, size_t at, const std::vector<Token>& from) {
  if (at + from.size() > tokens.size()) return false;
  for (size_t i = 0; i < from.size(); ++i) {
    if (!same_token(tokens[at + i], from[i])) return false;
  }
  return true;
}

// The member's text with the statement's REPLACING pairs applied, each text
// word once, the first pair that matches winning.
std::vector<Token> replaced(const std::vector<Token>& tokens, const std::vector<Replacement>& pairs) {
  std::vector<Token> result;
  for (size_t at = 0; at < tokens.size();) {
    const Replacement* match = nullptr;
    std::string word;
    for (const Replacement& pair : pairs) {
      bool found =
          pair.mode == Replacement::Text ? text_matches(tokens, at, pair.from) : word_replaced(tokens[at], pair, word);
      if (found) {
        match = &pair;
        break;
      }
    }
    if (!match) {
      result.push_back(tokens[at++]);
      continue;
    }
    // New tokens take the place of the first token matched, so a later fault points at the
    // member's line and not at the REPLACING phrase.
    const Token& place = tokens[at];
    if (match->mode != Replacement::Text) {
      // A word replaced down to nothing leaves no token.
      if (!word.empty()) result.push_back({Token::Word, word, place.line, place.source, place.column});
      ++at;
      continue;
    }
    for (Token token : match->to) result.push_back({token.kind, token.text, place.line, place.source, place.column});
    // read_replacement refuses an empty from, so the scan moves forward here. The inserted tokens
    // are not matched again.
    at += match->from.size();
  }
  return result;
}

// One object serves one whole expansion, since its token count runs across all levels. The
// library, file list and fault are the caller's and must outlive it.
class Expander {
 public:
  Expander(const CopyLibrary& library, std::vector<std::string>& files, CopybookFault& fault)
      : library_(library), files_(files), fault_(fault) {}

  bool expand(std::vector<Token>& tokens, std::vector<std::string>& chain);

 private:
  bool include(const CopyStatement& statement, std::vector<std::string>& chain, std::vector<Token>& out);
  bool read_member(const std::string& path, const Token& at, std::vector<Token>& tokens);

  const CopyLibrary& library_;
  std::vector<std::string>& files_;
  CopybookFault& fault_;
  // Counted after REPLACING and again at each enclosing member: 100 tokens two members deep add
  // 200, so deep nesting reaches the bound sooner.
  size_t tokenCount_ = 0;
};

// Calls include, which calls back here for the member's own text. On failure tokens is left as it
// was, since out replaces it only at the end, but the file list may have grown.
bool Expander::expand(std::vector<Token>& tokens, std::vector<std::string>& chain) {
  std::vector<Token> out;
  for (size_t at = 0; at < tokens.size();) {
    if (!is_word(tokens[at], "COPY")) {
      out.push_back(tokens[at++]);
      continue;
    }
    CopyStatement statement;
    // read_statement has moved past the period, so the statement's own period does not reach the
    // output.
    if (!read_statement(tokens, at, statement, fault_) || !include(statement, chain, out)) return false;
  }
  tokens = std::move(out);
  return true;
}

bool Expander::include(const CopyStatement& statement, std::vector<std::string>& chain, std::vector<Token>& out) {
  const Token& at = *statement.start;
  std::string path;
  if (!find_member(library_, statement, path)) {
    std::string where = library_.folders.empty() ? "no folder was given to look in (-I DIR)"
                                                 : "it is in none of the folders given with -I";
    return fail(fault_, at, "COPY member " + statement.name + " is not found: " + where);
  }
  std::string real = real_path(path);
  // Only files still being expanded are in the chain, so one member may be copied twice side by
  // side.
  for (const std::string& outer : chain) {
    if (outer == real) return fail(fault_, at, "COPY " + statement.name + " includes itself (" + path + ")");
  }
  if (chain.size() > kMaxNesting) return fail(fault_, at, "COPY statements nested more than 32 deep");
  std::vector<Token> member;
  if (!read_member(path, at, member)) return false;
  chain.push_back(real);
  bool expanded = expand(member, chain);
  // Popped before the result is tested, so the chain is balanced on failure too.
  chain.pop_back();
  if (!expanded) return false;
  // Nested members are already in place here, so this phrase changes their text as well.
  member = replaced(member, statement.replacements);
  tokenCount_ += member.size();
  if (tokenCount_ > kMaxTokens) return fail(fault_, at, "the COPY members hold more text than a copybook may");
  out.insert(out.end(), member.begin(), member.end());
  return true;
}

bool Expander::read_member(const std::string& path, const Token& at, std::vector<Token>& tokens) {
  std::string bytes, text, error;
  bool bounded = read_bounded_source(path, bytes, fault_, error);
  // An open or read error is put at the COPY statement. A passed size bound leaves error empty and
  // is handled below as a fault of the member.
  if (!error.empty()) return fail(fault_, at, "cannot read COPY member " + path + ": " + error);
  int source = static_cast<int>(files_.size());
  // Listed before its text is parsed, so that a fault inside can refer to it by index. A member
  // copied twice is listed twice.
  files_.push_back(path);
  CodeText code;
  if (!bounded || !copybook_bytes_as_cp932(bytes, text, fault_) || !read_code_text(text, library_.form, code, fault_) ||
      !split_tokens(code, tokens, fault_)) {
    // The fault's line counts within the member, so its source must be the member too.
    fault_.source = source;
    return false;
  }
  for (Token& token : tokens) token.source = source;
  return true;
}

}  // namespace

bool expand_copy_statements(std::vector<Token>& tokens, const CopyLibrary& library, std::vector<std::string>& files,
                            CopybookFault& fault) {
  std::vector<std::string> chain;
  // The copybook opens the chain, so a member that copies it back is caught like any other loop.
  if (!library.copybookPath.empty()) chain.push_back(real_path(library.copybookPath));
  Expander expander(library, files, fault);
  return expander.expand(tokens, chain);
}
