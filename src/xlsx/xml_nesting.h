// The elements of an XML text, read piece by piece as it comes (a part of
// a workbook as it is inflated): every tag closed, every end tag the close
// of the element open last, nothing open at the end, and in a worksheet the
// rows in ascending order with each cell in the row it stands in. Made for
// the XML the workbook library writes: a declaration, elements, attributes
// in quotes and escaped text, no comments or CDATA.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class XmlNesting {
 public:
  // Reads the next piece of the text.
  void add(std::string_view piece);
  // True when the text read so far is whole: one root element, closed, and
  // nothing found out of place.
  bool whole() const { return !broken_ && state_ == State::Text && openStarts_.empty() && rootSeen_; }

 private:
  enum class State { Text, Opened, Name, Attributes, Quoted, Declaration };

  // Most texts between tags are empty or short: the next byte is looked at
  // before a search.
  static size_t text_end(std::string_view piece, size_t at);
  // A whole tag at piece[at] in the plain form the library writes, <name>,
  // </name> or <name/>, each attribute name="value" after one blank, read
  // at once as take() would read it byte by byte: the end of the tag, or
  // npos, nothing read, for any other form or a tag that the piece cuts.
  size_t plain_tag_end(std::string_view piece, size_t at);
  // The end of the attribute value (of the name) that goes on at
  // piece[at] or of the piece; its bytes kept as they are needed.
  size_t value_end(std::string_view piece, size_t at);
  size_t name_end(std::string_view piece, size_t at);
  // The next byte, as the state takes it.
  void take(char byte);
  void break_on(bool fault);
  void begin_tag();
  void opened(char byte);
  // The byte after a tag's name (name_end passed over the name's bytes).
  void name(char byte);
  // Between a tag's name and its end: name="value" pairs, blanks between.
  void attributes(char byte);
  void quoted(char byte);
  // In a worksheet, rows come in ascending order and each cell ("A12")
  // lies in the row it stands in: a piece of the rows lost in the middle
  // shows there.
  void place(std::string_view element, std::string_view reference);
  void end_tag(std::string_view element, bool empty);

  State state_ = State::Text;
  // The names of the open elements, one after the other, and where each begins.
  std::string openNames_;
  std::vector<size_t> openStarts_;
  std::string name_;
  // The attribute being read: whether it is "r" (its length and whether
  // its first byte is r), and whether the value being read is that of r.
  size_t attributeLength_ = 0;
  bool attributeIsR_ = false;
  bool keepValue_ = false;
  std::string value_;
  std::string row_;  // the number of the row open last
  long lastRow_ = 0;
  char quote_ = 0;
  char last_ = 0;
  bool closing_ = false;
  bool rootSeen_ = false;
  bool broken_ = false;
};
