/*
 * Gives a device a second name inside a test's directory, by mknod or else by symlink.
 */
#include "support/device_node.h"

#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>

std::string device_in(const TempDir& dir, const std::string& name, const std::string& device) {
  std::string path = dir.file(name);
  struct stat system;
  if (::stat(device.c_str(), &system) != 0) throw std::runtime_error("no " + device + " here");
  // st_mode carries the device type as well as the permissions.
  bool own = ::geteuid() == 0 && ::mknod(path.c_str(), system.st_mode, system.st_rdev) == 0;
  if (!own && ::symlink(device.c_str(), path.c_str()) != 0) throw std::runtime_error("cannot make " + path + " for " + device);
  return path;
}
