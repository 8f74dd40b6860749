// Whether two paths name one file, however they are spelled.
#pragma once

// True when both paths name existing files with the same device and inode:
// the same file under two spellings, a hard link or a symbolic link to it.
bool same_file(const char* first, const char* second);
