#include "xlsx/xml_nesting.h"

#include <array>
#include <cstdlib>

namespace {

constexpr std::array<bool, 256> kNameBytes = [] {
  std::array<bool, 256> bytes{};
  for (int byte = 0; byte < 256; ++byte)
    bytes[static_cast<size_t>(byte)] = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                                       (byte >= '0' && byte <= '9') || byte == ':' || byte == '_' || byte == '-' ||
                                       byte == '.';
  return bytes;
}();

bool is_name_byte(char byte) { return kNameBytes[static_cast<unsigned char>(byte)]; }

}  // namespace

void XmlNesting::add(std::string_view piece) {
  for (size_t at = 0; at < piece.size() && !broken_;) {
    // Text, attribute values and names are passed over to the byte that
    // ends them, which take() reads; a plain tag is read whole.
    switch (state_) {
      case State::Text: at = text_end(piece, at); break;
      case State::Quoted: at = value_end(piece, at); break;
      case State::Name: at = name_end(piece, at); break;
      default: break;
    }
    if (state_ == State::Text && at < piece.size()) {
      size_t end = plain_tag_end(piece, at);
      if (end != std::string_view::npos) {
        at = end;
        continue;
      }
    }
    if (at < piece.size()) take(piece[at++]);
  }
}

// Most texts between tags are empty or short: the next byte is looked at
// before a search.
size_t XmlNesting::text_end(std::string_view piece, size_t at) {
  if (piece[at] == '<') return at;
  size_t end = piece.find('<', at);
  return end == std::string_view::npos ? piece.size() : end;
}

// A whole tag at piece[at] in the plain form the library writes, <name>,
// </name> or <name/>, each attribute name="value" after one blank, read
// at once as take() would read it byte by byte: the end of the tag, or
// npos, nothing read, for any other form or a tag that the piece cuts.
size_t XmlNesting::plain_tag_end(std::string_view piece, size_t at) {
  constexpr size_t kMostPlaces = 4;
  std::string_view places[kMostPlaces];  // the values of the r attributes
  size_t placeCount = 0;
  size_t end = at + 1;
  bool closing = end < piece.size() && piece[end] == '/';
  if (closing) ++end;
  size_t nameStart = end;
  while (end < piece.size() && is_name_byte(piece[end])) ++end;
  if (end == nameStart) return std::string_view::npos;
  std::string_view name = piece.substr(nameStart, end - nameStart);
  std::string_view attribute;  // the last one
  while (!closing && end < piece.size() && piece[end] == ' ') {
    size_t attributeStart = ++end;
    while (end < piece.size() && is_name_byte(piece[end])) ++end;
    if (end == attributeStart || end + 1 >= piece.size() || piece[end] != '=' || piece[end + 1] != '"')
      return std::string_view::npos;
    attribute = piece.substr(attributeStart, end - attributeStart);
    size_t valueEnd = piece.find('"', end + 2);
    if (valueEnd == std::string_view::npos) return std::string_view::npos;
    if (attribute == "r") {
      if (placeCount == kMostPlaces) return std::string_view::npos;
      places[placeCount++] = piece.substr(end + 2, valueEnd - end - 2);
    }
    end = valueEnd + 1;
  }
  bool empty = !closing && end < piece.size() && piece[end] == '/';
  if (empty) ++end;
  if (end >= piece.size() || piece[end] != '>') return std::string_view::npos;
  closing_ = closing;
  if (!attribute.empty()) {
    attributeLength_ = attribute.size();
    attributeIsR_ = attribute.front() == 'r';
  }
  for (size_t index = 0; index < placeCount; ++index) place(name, places[index]);
  end_tag(name, empty);
  return end + 1;
}

size_t XmlNesting::value_end(std::string_view piece, size_t at) {
  size_t end = at;
  while (end < piece.size() && piece[end] != quote_) ++end;
  if (keepValue_) value_.append(piece.substr(at, end - at));
  return end;
}

size_t XmlNesting::name_end(std::string_view piece, size_t at) {
  size_t end = at;
  while (end < piece.size() && is_name_byte(piece[end])) ++end;
  name_.append(piece.substr(at, end - at));
  return end;
}

void XmlNesting::take(char byte) {
  switch (state_) {
    case State::Text:
      if (byte == '<') begin_tag();
      return;
    case State::Opened: opened(byte); return;
    case State::Name: name(byte); return;
    case State::Attributes: attributes(byte); return;
    case State::Quoted: quoted(byte); return;
    case State::Declaration:
      if (byte == '>' && last_ == '?') state_ = State::Text;
      last_ = byte;
      return;
  }
}

void XmlNesting::break_on(bool fault) { broken_ = broken_ || fault; }

void XmlNesting::begin_tag() {
  state_ = State::Opened;
  name_.clear();
  closing_ = false;
  last_ = 0;
}

void XmlNesting::opened(char byte) {
  if (byte == '?' && !rootSeen_) {
    state_ = State::Declaration;
  } else if (byte == '/') {
    closing_ = true;
    state_ = State::Name;
  } else {
    break_on(!is_name_byte(byte));
    name_ += byte;
    state_ = State::Name;
  }
}

// The byte after a tag's name (name_end passed over the name's bytes).
void XmlNesting::name(char byte) {
  break_on(name_.empty() || byte == '<');
  state_ = State::Attributes;
  attributes(byte);
}

// Between a tag's name and its end: name="value" pairs, blanks between.
void XmlNesting::attributes(char byte) {
  if (byte == '"' || byte == '\'') {
    break_on(last_ != '=');
    quote_ = byte;
    value_.clear();
    keepValue_ = attributeIsR_ && attributeLength_ == 1;
    state_ = State::Quoted;
  } else if (byte == '>') {
    end_tag(name_, last_ == '/');
  } else if (byte == ' ' || byte == '\n' || byte == '\t' || byte == '\r') {
    attributeLength_ = 0;
  } else {
    // After a value, a blank, "/>" or ">" must follow.
    break_on(byte == '<' || closing_ || (byte != '/' && (last_ == '"' || last_ == '\'')));
    if (byte != '=' && byte != '/') {
      if (attributeLength_ == 0) attributeIsR_ = byte == 'r';
      ++attributeLength_;
    }
  }
  last_ = byte;
}

void XmlNesting::quoted(char byte) {
  if (byte != quote_) return;  // add() takes the value's bytes
  state_ = State::Attributes;
  last_ = byte;
  if (keepValue_) place(name_, value_);
}

// In a worksheet, rows come in ascending order and each cell ("A12")
// lies in the row it stands in: a piece of the rows lost in the middle
// shows there.
void XmlNesting::place(std::string_view element, std::string_view reference) {
  if (element == "row") {
    row_.assign(reference);
    long row = std::strtol(row_.c_str(), nullptr, 10);
    break_on(row <= lastRow_);
    lastRow_ = row;
  } else if (element == "c") {
    size_t digits = reference.find_first_of("0123456789");
    break_on(digits == std::string_view::npos || reference.substr(digits) != row_);
  }
}

void XmlNesting::end_tag(std::string_view element, bool empty) {
  state_ = State::Text;
  if (closing_) {
    break_on(openStarts_.empty() || std::string_view(openNames_).substr(openStarts_.back()) != element);
    if (!openStarts_.empty()) {
      openNames_.resize(openStarts_.back());
      openStarts_.pop_back();
    }
  } else if (!empty) {
    break_on(rootSeen_ && openStarts_.empty());  // a second root
    openStarts_.push_back(openNames_.size());
    openNames_.append(element);
  }
  rootSeen_ = true;
}
