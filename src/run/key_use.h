// Which keys of the definition a record has matched: the LINE2, HEAD2,
// INCLUDE and NEW PAGE entries. A key that matched no record of a run is told after the
// counts, with its line in the parameter file and, for a key written as
// text, its EBCDIC bytes in hexadecimal (keys are compared byte for byte).
#pragma once

#include <cstddef>
#include <vector>

#include "convert/host_code_page.h"
#include "definition/conversion_definition.h"

struct KeyUse {
  std::vector<bool> line2;    // by the rule's place in line2Rules
  std::vector<bool> head2;    // by the item's place in head2Items
  std::vector<bool> newPage;  // by the rule's place in pageResetRules
  std::vector<bool> include;  // by the rule's place in includeRules
  size_t open = 0;            // entries not matched yet

  KeyUse() = default;
  explicit KeyUse(const ConversionDefinition& definition);

  // Marks one entry as matched.
  void mark(std::vector<bool>& list, size_t index) {
    if (list[index]) return;
    list[index] = true;
    --open;
  }
};

// Prints one hint line for every key that matched no record, in line order,
// naming the parameter file as fileName. For a key written as text, on host
// data (no text lines, and E, J, Z or P fields in the ruler), the line also
// gives its hexadecimal form in EBCDIC: of the host code page when given,
// else kana EBCDIC. Returns the number of lines printed.
int say_unmatched_keys(const ConversionDefinition& definition, const KeyUse& use, const char* fileName,
                       const HostCodePage* codePage);

// The EBCDIC bytes of a key written as text (JIS8 letters, digits, signs and
// katakana) in kana EBCDIC, or in the host code page when given; false
// when a byte has no single-byte EBCDIC form.
bool key_in_ebcdic(const KeyString& key, const HostCodePage* codePage, std::vector<unsigned char>& bytes);
