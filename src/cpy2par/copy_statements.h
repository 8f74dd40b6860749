// COPY statements of a copybook replaced by the members they name:
//
//   COPY name [OF|IN library] [SUPPRESS]
//       [REPLACING [LEADING|TRAILING] ==text== BY ==text== ...].
//
// A member is looked up in the include folders in order (library as a
// folder inside each), as name.cpy, name.cob, name.cbl and name, each also
// in lower and upper case; a member's own COPY statements are expanded in
// turn, before its REPLACING phrase applies.
#pragma once

#include <string>
#include <vector>

#include "cpy2par/copybook_source.h"
#include "cpy2par/copybook_tokens.h"

// Where members are found, and how their source is written.
struct CopyLibrary {
  std::vector<std::string> folders;  // searched in order
  SourceForm form = SourceForm::Fixed;
  std::string copybookPath;  // the copybook itself ("" when it has no path): no member may be it
};

// Replaces every COPY statement in tokens by its member's tokens. files
// holds the copybook's name at 0; each member read is appended and its
// tokens carry its index. False, with the fault at the COPY statement, for
// a member that is in no folder, one that includes itself (directly or
// through others), nesting past 32 levels, or more text than a copybook
// holds; a member's own faults are given at its own lines.
bool expand_copy_statements(std::vector<Token>& tokens, const CopyLibrary& library, std::vector<std::string>& files,
                            CopybookFault& fault);
