// A device for a test to name as an output, in the test's own directory, so
// that a faulty build that replaced its output could never replace the
// system's device.
#pragma once

#include <string>

#include "support/temp_dir.h"

// Makes name in dir stand for device (e.g. "/dev/full") and returns its path:
// as root, a device node of its own for the same device (root could replace
// the one in /dev); otherwise, or where root may not make devices, a
// symbolic link to it (nothing in /dev can be replaced without root).
std::string device_in(const TempDir& dir, const std::string& name, const std::string& device);
