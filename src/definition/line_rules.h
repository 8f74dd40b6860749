// LINE1, LINE2, INCLUDE and NEW PAGE: rules that pick single records, by
// line number within the page (LINE1) or by a key (LINE2), to be skipped or
// converted with a layout of their own, the keys of the only records to
// convert (INCLUDE), and keys that start a new page (NEW PAGE).
#pragma once

#include "definition/conversion_definition.h"

// Reads "line-number [count] [H]" and appends a LINE1 rule without a layout
// of its own. Returns 0, or -1 after one message naming fileName and
// fileLineNumber. The count is kept as written.
int parse_line1(const char* value, const char* fileName, int fileLineNumber, ConversionDefinition& definition);

// Reads "key-offset key-string [count] [H]" and appends a LINE2 rule without
// a layout of its own. Returns 0, or -1 after one message.
int parse_line2(const char* value, const char* fileName, int fileLineNumber, ConversionDefinition& definition);

// Reads "key-offset key-string" and appends an INCLUDE rule; words after
// the key are refused. Returns 0, or -1 after one message.
int parse_include(const char* value, const char* fileName, int fileLineNumber, ConversionDefinition& definition);

// Reads "key-offset key-string" (anything after it is ignored) and appends a
// NEW PAGE rule. Returns 0, or -1 after one message.
int parse_new_page(const char* value, const char* fileName, int fileLineNumber, ConversionDefinition& definition);
