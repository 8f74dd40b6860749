// Copybooks for tests: fixed-form source from code lines, and the parameter
// file cpy2par makes of a copybook, with what it reported.
#pragma once

#include <string>
#include <vector>

#include "cpy2par/cpy2par_command.h"

namespace copybook {

// Fixed-form source: each line's code from column 8, ended by LF.
std::string fixed(const std::vector<std::string>& code);

struct Generated {
  bool ok = false;
  std::string text;    // the parameter file as written (CP932 unless UTF-8 was asked for)
  std::string errors;  // what went to the error stream
};

// The request for the copybook book.cpy (or name) with these settings.
CopybookRequest request(SourceForm form = SourceForm::Fixed, const std::string& record = "",
                        const std::string& recordFormat = "", const std::string& name = "book.cpy");

Generated generate(const std::string& source, const CopybookRequest& request = copybook::request());

// The lines of a text, without their LF.
std::vector<std::string> lines_of(const std::string& text);

}  // namespace copybook
