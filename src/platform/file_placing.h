// The renames of a commit, in one held directory: a new file put at its
// target's name, exchanged with the file there or renamed where none is,
// and taken back. Shared by the commit and by the recovery of a killed one.
#pragma once

#include <string>

// How a new file took its target's place.
enum class Placed {
  Exchanged,  // with the old file, now at the temporary name
  Renamed,    // no file was at the target
  Replaced,   // renamed over the old file, where the system cannot exchange: no way back
};

// Puts the file at from in to's place, both names in directory: exchanged
// with a file there, renamed where none is. False, with errno, on a failure.
bool place_file(int directory, const std::string& from, const std::string& to, Placed& how);
// Takes a placed file back to from; the old file, when exchanged, returns.
bool unplace_file(int directory, const std::string& from, const std::string& to, Placed how);
