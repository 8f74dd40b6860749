// The folders of src/ follow the pipeline, and a folder includes only the
// folders below it in this order (and itself). A new folder takes its place
// here and in doc/design.md; an include against the order fails the test
// with the file and line that make it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace {

// Lower ranks first; folders of one rank do not include each other.
const std::map<std::string, int> kRanks = {
    {"platform", 0},    // files, console, CP932, the work buffer
    {"definition", 1},  // the parameter file
    {"convert", 2},     // field readers and character tables
    {"cpy2par", 2},     // COBOL copybooks to parameter files
    {"guess", 3},       // layout guesses from records
    {"sheet", 3},       // what every output format shares
    {"csv", 4},         // CSV
    {"wj2", 4},         // the WJ2 worksheet
    {"xlsx", 5},        // the workbook, and the WJ2 migration it reads
    {"run", 6},         // the record loop and rows
    {"show", 7},        // --show
    {"tools", 7},       // template, record dump, wj2cat
    {"cli", 8},         // the command line and the stages
};

const std::filesystem::path kSource = std::filesystem::path(HOSHIZU_SOURCE_DIR) / "src";

struct Include {
  std::string file;  // relative to src/
  int line;
  std::string folder;  // of the included file
};

// The project includes ("folder/file.h") of one file.
std::vector<Include> includes_of(const std::filesystem::path& path) {
  static const std::regex kInclude(R"(^\s*#\s*include\s+"([a-z0-9_]+)/)");
  std::vector<Include> found;
  std::ifstream in(path);
  std::string text;
  for (int line = 1; std::getline(in, text); ++line) {
    std::smatch match;
    if (std::regex_search(text, match, kInclude))
      found.push_back({std::filesystem::relative(path, kSource).string(), line, match[1]});
  }
  return found;
}

// The folder of a file under src/, "" for a file outside any (generated tables).
std::string folder_of(const std::filesystem::path& path) {
  std::filesystem::path relative = std::filesystem::relative(path, kSource);
  return relative.has_parent_path() ? relative.begin()->string() : "";
}

}  // namespace

TEST(IncludeOrder, EveryFolderHasItsPlace) {
  for (const auto& entry : std::filesystem::directory_iterator(kSource)) {
    if (!entry.is_directory()) continue;
    EXPECT_TRUE(kRanks.count(entry.path().filename().string()))
        << "src/" << entry.path().filename().string() << " has no place in the folder order (tests/layout)";
  }
}

TEST(IncludeOrder, NoFileIncludesAFolderAtOrAboveItsOwn) {
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(kSource)) {
    std::string extension = entry.path().extension().string();
    if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
    std::string own = folder_of(entry.path());
    auto ownRank = kRanks.find(own);
    if (ownRank == kRanks.end()) continue;  // told by the test above
    ++files;
    for (const Include& include : includes_of(entry.path())) {
      if (include.folder == own) continue;
      auto rank = kRanks.find(include.folder);
      EXPECT_TRUE(rank != kRanks.end() && rank->second < ownRank->second)
          << "src/" << include.file << ":" << include.line << " includes " << include.folder << "/, which is not below "
          << own << "/";
    }
  }
  EXPECT_GT(files, 100);  // the walk found the sources
}
