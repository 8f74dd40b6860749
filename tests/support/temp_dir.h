// A fresh directory for one test, removed with everything in it afterwards.
#pragma once

#include <string>

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // The path of name inside the directory.
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  // Writes bytes into name and returns its path.
  std::string write(const std::string& name, const std::string& bytes) const;
  // The bytes of name; empty when it does not exist.
  std::string read(const std::string& name) const;
  bool exists(const std::string& name) const;

 private:
  std::string path_;
};
