// The rules of the conversion definition applied to one input record, in
// the run's fixed order: PAGE and NEW PAGE reset the line counter, HEAD1
// and HEAD2 capture header values, then LINE2 or LINE1 decide whether the
// record is converted with the main layout, with a layout of its own, or
// skipped.
#pragma once

#include <cstdint>

#include "convert/gaiji_table.h"
#include "convert/host_code_page.h"
#include "definition/conversion_definition.h"
#include "platform/work_buffer.h"

// PAGE, then NEW PAGE: the line counter of the record in hand, which is
// line 1 when a page length ran out or a page-reset key matches.
int64_t page_line(const WorkBuffer& record, int64_t lineCounter, const ConversionDefinition& definition);

// Copies and converts the value of every HEAD1 item of this line and every
// HEAD2 item whose key matches into the item's text, E and J values in the
// host code page when one is given. Returns 0, or -1 after the conversion's
// message.
int capture_headers(const WorkBuffer& record, int64_t lineCounter, ConversionDefinition& definition,
                    const GaijiTable& gaijiTable, const HostCodePage* codePage = nullptr);

enum class RecordDisposition { Convert, Skip, Extended };

// What becomes of one record: Convert writes it with the main layout and
// the header cells, Extended with layoutIndex and withHeaders, Skip not.
struct RecordDecision {
  RecordDisposition disposition = RecordDisposition::Convert;
  uint8_t layoutIndex = 0;
  bool withHeaders = true;
};

// The first LINE2 rule whose key matches, else the first LINE1 rule of this
// line, decides; a rule that converts the record uses up one of its count.
RecordDecision decide_record(const WorkBuffer& record, int64_t lineCounter, ConversionDefinition& definition);
