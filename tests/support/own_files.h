// What a run leaves beside its outputs, for tests that a failed or
// interrupted run leaves nothing of its own.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "support/temp_dir.h"

// The names in dir that a run makes for itself: new files and locks
// (".NAME.hoshizu-tmp.…", ".NAME.hoshizu-lock").
std::vector<std::string> own_files(const TempDir& dir);

// The access rights of the file at path (0 when there is none).
mode_t mode_of(const std::string& path);
