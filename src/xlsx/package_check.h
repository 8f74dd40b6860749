// A finished workbook read back before it is put in place: the workbook
// library does not check every write of the parts it assembles, so a full
// disk or a failed write could leave a file that looks done. The ZIP file is
// read as a reader would: its end record and central directory, each
// part's local header against its entry, each part's data inflated to the
// size and CRC-32 the directory gives, and each XML part's elements nested
// whole (a part cut short, or a piece of it lost, leaves a tag or an element
// open).
#pragma once

#include <string>

// True when the file at path is such a whole package and holds the parts
// every workbook has ([Content_Types].xml, xl/workbook.xml, xl/styles.xml)
// and the worksheets xl/worksheets/sheet1.xml .. sheet<sheetCount>.xml.
bool package_is_whole(const std::string& path, int sheetCount);
