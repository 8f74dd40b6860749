// HEAD1 and HEAD2: header items that pick one value out of a header record,
// by the record's line number within the page (HEAD1) or by a key (HEAD2),
// and repeat it in the leading columns of the rows after it.
#pragma once

#include <string_view>

#include "definition/conversion_definition.h"

// Reads "line-number offset length type [format]" and appends a HEAD1 item.
// Returns 0, or -1 after one message naming fileName and fileLineNumber.
int parse_head1(const char* value, const char* fileName, int fileLineNumber, ConversionDefinition& definition);

// Reads "key-offset key-string data-offset length type [format]" and appends
// a HEAD2 item. Returns 0, or -1 after one message.
int parse_head2(const char* value, const char* fileName, int fileLineNumber, ConversionDefinition& definition);

// Tests the type word (E J K N P Z B U, then for a number type an optional
// decimals digit 0-9 or A-F) and the format word (empty: the type's
// default), and stores the three letters in item. Returns 0, or -1 after one message.
int parse_item_type(std::string_view typeWord, std::string_view formatWord, const char* fileName,
                    int fileLineNumber, HeaderItem& item);
