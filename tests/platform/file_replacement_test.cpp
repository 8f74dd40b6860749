// A writer that opens its file by name (the XLSX library) writes the new
// file through the name it is given, whatever is put at the temporary name.
#include "platform/file_replacement.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "support/temp_dir.h"

namespace {

bool write_by_name(const std::string& name, const std::string& bytes) {
  std::FILE* file = std::fopen(name.c_str(), "wb");
  if (!file) return false;
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written;
}

}  // namespace

TEST(FileReplacementWriterName, ANameSwappedForALinkIsNotFollowed) {
  TempDir dir;
  dir.write("out.xlsx", "old");
  dir.write("precious.txt", "keep me");
  FileReplacement replacement;
  ASSERT_EQ(replacement.claim(dir.file("out.xlsx"), true), FileReplacement::Claim::Taken);
  ASSERT_TRUE(replacement.begin());
  // Someone with write access to the folder puts a link at the new file's name.
  std::string temporary = replacement.temporary_name();
  ASSERT_EQ(::unlink(temporary.c_str()), 0);
  ASSERT_EQ(::symlink(dir.file("precious.txt").c_str(), temporary.c_str()), 0);
  ASSERT_TRUE(write_by_name(replacement.writer_name(), "new"));
  EXPECT_EQ(dir.read("precious.txt"), "keep me");
  EXPECT_FALSE(replacement.commit());  // the name no longer leads to the new file
  EXPECT_EQ(dir.read("out.xlsx"), "old");
  ::unlink(temporary.c_str());
}

TEST(FileReplacementWriterName, WhatTheWriterWritesIsCommitted) {
  TempDir dir;
  dir.write("out.xlsx", "old");
  FileReplacement replacement;
  ASSERT_EQ(replacement.claim(dir.file("out.xlsx"), true), FileReplacement::Claim::Taken);
  ASSERT_TRUE(replacement.begin());
  ASSERT_TRUE(write_by_name(replacement.writer_name(), "new bytes"));
  ASSERT_TRUE(replacement.commit());
  EXPECT_EQ(dir.read("out.xlsx"), "new bytes");
}
