// What the cheapest description of the records leaves to be said as a user
// would: fillers are S, a number keeps the digits that never change, a
// letter that never changes before digits is a code of text, binary fields
// no record holds a negative in are U, and numbers whose values are days
// are dates.
#pragma once

#include <cstddef>

#include "guess/layout_guess.h"
#include "guess/record_sample.h"

// Refines a layout guessed from sample. keyLength is the length of the
// record type the records' kinds were told by (0: none known): a constant
// run at the record's start keeps that many bytes as its own field.
void refine_layout(GuessedLayout& layout, const RecordSample& sample, size_t keyLength);

// Whether digits (6: YYMMDD, 7: CYYMMDD, 8: YYYYMMDD) name a valid day.
bool is_date_digits(const std::string& digits);
