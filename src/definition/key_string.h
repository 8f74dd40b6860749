// The quoted key of HEAD2, LINE2 and NEW PAGE values: the text from the first
// to the last double quote, in hexadecimal when the opening quote follows an
// x or X (x"C1C2"), else the very bytes of the parameter file.
#pragma once

#include "definition/conversion_definition.h"

// How the search for a key string ended; each keyword reports the failures
// with messages of its own.
enum class KeyStringResult {
  Found,
  NoKeyString,    // fewer than two double quotes
  BadHexDigits,   // hexadecimal form with an odd number of digits
  BadLength,      // not 1 to 20 bytes after decoding
};

// Finds and decodes the key string of value. On Found fills key and points
// rest at the character after the closing quote; otherwise changes neither.
KeyStringResult parse_key_string(const char* value, KeyString& key, const char*& rest);

// Prints the message of a failed key string for the keyword ("HEAD2", "LINE2"
// or "NEW PAGE") whose line fileName(fileLineNumber) holds it; returns -1.
int report_key_fault(const char* keyword, KeyStringResult result, const char* fileName, int fileLineNumber);
