// SheetJS (the npm package xlsx 0.18.5, installed by
// tests/sheetjs/install_sheetjs.sh), a real reader of WJ2 worksheets, for
// end-to-end tests: the lines tests/sheetjs/sheetjs_cells.js prints.
#pragma once

#include <string>

// Reads the worksheet at path with SheetJS into lines. False, with why in
// skipReason, when node or SheetJS is not installed (the test is then
// skipped; scripts/install-deps test installs them); a failed read fails
// the test. Nothing is fetched from the network.
bool read_with_sheetjs(const std::string& path, std::string& lines, std::string& skipReason);
