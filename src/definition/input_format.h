// Input settings: how the records of the input file are framed (RECFM,
// FRAME) and in which host code page their text is written (CODEPAGE). Each
// parser takes the text after its keyword's "=" sign and returns 0, or -1
// after one message naming fileName and fileLineNumber.
#pragma once

#include "definition/conversion_definition.h"

// RECFM=F, V, VB or L (any case; FB, fixed blocked, is F): the record format.
int parse_recfm(const char* value, const char* fileName, int fileLineNumber, ConversionDefinition& definition);

// FRAME=words, in any order and case, that tell how a file from another
// system frames its records besides RECFM: "RDW LE" (descriptor lengths low
// byte first), "RDW DATA" (a length that leaves the descriptor out; both as
// "RDW LE DATA"), "HEADER n", "TRAILER n", "BEFORE n", "AFTER n" (n bytes
// from 0 to 65535). The value replaces any FRAME given before.
int parse_frame(const char* value, const char* fileName, int fileLineNumber, ConversionDefinition& definition);

// CODEPAGE=name: the first word, a code page that iconv converts to CP932
// (IBM-930, IBM-939, IBM-1390, IBM-1399).
int parse_codepage(const char* value, const char* fileName, int fileLineNumber, ConversionDefinition& definition);
