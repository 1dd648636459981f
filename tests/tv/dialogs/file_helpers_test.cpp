/*
 * Checks name matching, path expansion and directory listing against fixed expectations. The first
 * two run on tables of strings, with SCOPED_TRACE naming the row that failed. The listing tests
 * share a fixture that builds a small scratch tree before each test, then compare the returned
 * entries as plain names, a directory marked by a trailing slash. Their expected lists therefore
 * depend on exactly what SetUp creates.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/scratch_folder.h"
#include "tv/dialogs/dir_listing.h"
#include "tv/dialogs/file_path.h"
#include "tv/dialogs/wildcard.h"

namespace tv {
namespace {

TEST(Wildcard, MatchesNamesWithoutRegardToCase) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  };
  // A trailing ".*" also matches a name with no dot, so "*.*" takes README and "notes.*" takes
  // NOTES. A star may stand for nothing, as in "*.job" against ".job", but a question mark needs
  // one character.
  const Case cases[] = {
      {"*.job", "ad.job", true},
      {"*.job", "AD.JOB", true},
      {"*.JOB", "ad.Job", true},
      {"*.job", "ad.jobs", false},
      {"*.job", "job", false},
      {"*.job", ".job", true},
      {"*.*", "README", true},
      {"*.*", "a.b.c", true},
      {"a?c", "abc", true},
      {"a?c", "ac", false},
      {"*", "", true},
      {"x*y*z", "xAAyBBz", true},
      {"x*y*z", "xAAyBB", false},
      {"notes.*", "NOTES", true},
      {"notes.*", "notes.txt", true},
      {"**a", "bba", true},
      {"", "a", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " / " + c.name);
    EXPECT_EQ(wildcardMatch(c.pattern, c.name), c.match);
  }
  EXPECT_TRUE(hasWildcards("src/*.job"));
  EXPECT_TRUE(hasWildcards("a?"));
  EXPECT_FALSE(hasWildcards("/tmp/a.job"));
}

TEST(FilePath, ExpandsAgainstTheBaseDirectory) {
  struct Case {
    const char* name;
    const char* base;
    const char* expanded;
  };
  // ".." stops at the root: four steps up from the two-level /home/ann/ still give "/". A result
  // reached by "..", by "." or by a closing slash names a directory and ends in a slash.
  const Case cases[] = {
      {"a.job", "/home/ann/", "/home/ann/a.job"},
      {"sub/a.job", "/home/ann/", "/home/ann/sub/a.job"},
      {"../b/a.job", "/home/ann/", "/home/b/a.job"},
      {"/etc//x/./y", "/home/ann/", "/etc/x/y"},
      {"..", "/home/ann/", "/home/"},
      {"sub/", "/home/ann/", "/home/ann/sub/"},
      {"", "/home/ann/", "/home/ann/"},
      {"../../../..", "/home/ann/", "/"},
      {".", "/", "/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.base) + " + " + c.name);
    EXPECT_EQ(expandPath(c.name, c.base), c.expanded);
  }
  EXPECT_EQ(directoryPart("/home/ann/a.job"), "/home/ann/");
  EXPECT_EQ(directoryPart("a.job"), "");
  EXPECT_EQ(namePart("/home/ann/a.job"), "a.job");
  EXPECT_EQ(namePart("/home/ann/"), "");
}

class DirListingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* d : {"zeta", "Alpha", ".hidden_dir"}) std::filesystem::create_directory(root_ + d);
    write("b.job", 5);
    write("A.JOB", 12);
    write("notes.txt", 1);
    write(".secret.job", 1);
  }
  void write(const std::string& name, int bytes) {
    // The temporary stream closes at the end of the statement, so the full size is on disk before
    // a listing reads it.
    std::ofstream(root_ + name) << std::string(static_cast<std::size_t>(bytes), 'x');
  }
  static std::vector<std::string> names(const DirListing& listing) {
    std::vector<std::string> out;
    for (const DirEntry& e : listing.entries) out.push_back(e.name + (e.directory ? "/" : ""));
    return out;
  }
  ::test::ScratchFolder scratch_{"tv-dirlist"};
  // Declared after scratch_, since members are built in order and this one reads its path.
  std::string root_ = scratch_.path().string() + "/";
};

TEST_F(DirListingTest, FilesMatchingThenParentThenDirectories) {
  const DirListing listing = readDirectory(root_, "*.job");
  ASSERT_FALSE(listing.error);
  EXPECT_EQ(names(listing), (std::vector<std::string>{"A.JOB", "b.job", "../", "Alpha/", "zeta/"}));
  EXPECT_EQ(listing.entries[0].size, 12u);
  EXPECT_GT(listing.entries[0].modified, 0);
  // Hidden names are left out unless the pattern starts with a dot: "*.job" above skipped
  // .secret.job although it matches as a string.
  EXPECT_EQ(names(readDirectory(root_, ".*")),
            (std::vector<std::string>{".secret.job", "../", ".hidden_dir/", "Alpha/", "zeta/"}));
  EXPECT_EQ(subDirectories(root_), (std::vector<std::string>{"Alpha", "zeta"}));
}

TEST_F(DirListingTest, RootHasNoParentAndAMissingDirectoryReportsWhy) {
  const DirListing root = readDirectory("/", "*.*");
  ASSERT_FALSE(root.error);
  for (const DirEntry& e : root.entries) EXPECT_NE(e.name, "..");
  const DirListing missing = readDirectory(root_ + "nowhere/", "*.*");
  EXPECT_EQ(missing.error, std::errc::no_such_file_or_directory);
  EXPECT_TRUE(missing.entries.empty());
  EXPECT_TRUE(isEnterableDirectory(root_ + "zeta"));
  EXPECT_FALSE(isEnterableDirectory(root_ + "b.job"));
  EXPECT_FALSE(isEnterableDirectory(root_ + "nowhere"));
}

}  // namespace
}  // namespace tv
