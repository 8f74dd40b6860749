// Sheet settings: single values that shape the worksheet rather than select
// records. Each parser takes the text after its keyword's "=" sign, end of
// line removed, and returns 0, or -1 after one message naming fileName and
// fileLineNumber. COL and LOCATE, the settings with values of their
// own grammar, are in col_setting.h and locate_setting.h.
#pragma once

#include "definition/conversion_definition.h"

// PAGE=n: the line counter restarts at 1 after n records; n from 1 up.
int parse_page(const char* value, const char* fileName, int fileLineNumber, ConversionDefinition& definition);

// DIR=directory: the first word is the prefix of the unprocessed-data file;
// an empty value keeps the earlier one. Never refused.
int parse_dir(const char* value, ConversionDefinition& definition);

// WRITE=O (overwrite) or WRITE=A (append): only the first letter counts.
// RECNO=Y puts the record's position in the input before every data row;
// RECNO=N (the default) does not. Only the first letter counts.
int parse_recno(const char* value, const char* fileName, int fileLineNumber, ConversionDefinition& definition);

int parse_write(const char* value, const char* fileName, int fileLineNumber, ConversionDefinition& definition);

// ZERO=None, SPACE=None, DECIMAL=None: a value beginning with N turns the
// output of zero, blank and format-only cells off.
int parse_zero(const char* value, const char* fileName, int fileLineNumber, ConversionDefinition& definition);
int parse_space(const char* value, const char* fileName, int fileLineNumber, ConversionDefinition& definition);
int parse_decimal(const char* value, const char* fileName, int fileLineNumber, ConversionDefinition& definition);
