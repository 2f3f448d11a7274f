/*
 * Tests plain and atomic file access and the choice of the data folder. Failures come back as a
 * false result with an optional reason. The data folder and the rename hook are process-wide, so
 * tests that set them also reset them.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "tests/support/TestWorld.h"
#include "engine/io/DataDir.h"
#include "engine/io/Files.h"

namespace fs = std::filesystem;
using namespace engine::io;

TEST(IoFiles, WriteReadRemove) {
  testing_support::TempDir dir;
  const auto p = dir.path() / "a.bin";
  EXPECT_FALSE(readFile(p));
  // The length is given because the text holds a zero byte, at which a plain literal would be cut
  // to "x".
  const std::string bytes("x\0y\xFF", 4);
  ASSERT_TRUE(writeFile(p, bytes));
  EXPECT_EQ(readFile(p), bytes);
  ASSERT_TRUE(writeFile(p, "short"));
  EXPECT_EQ(readFile(p), "short");  // replaced, not merged
  EXPECT_TRUE(removeFile(p));
  EXPECT_FALSE(fs::exists(p));
  EXPECT_TRUE(removeFile(p));  // missing is no error
}

// What stands where a file belongs but is none: a plain failure with a reason,
// never an exception or a wait (a pipe would block a plain open).
TEST(IoFiles, AFolderOrAPipeIsAnUnreadableFile) {
  testing_support::TempDir dir;
  fs::create_directories(dir.path() / "folder");
  ASSERT_EQ(::mkfifo((dir.path() / "pipe").c_str(), 0600), 0);
  for (const char* name : {"folder", "pipe"}) {
    SCOPED_TRACE(name);
    std::string error;
    EXPECT_FALSE(readFile(dir.path() / name, &error));
    EXPECT_NE(error.find(name), std::string::npos) << error;
    EXPECT_TRUE(isUnreadable(dir.path() / name));
  }
  // A missing file is not unreadable, so callers can tell "nothing saved yet" from "something is
  // in the way".
  EXPECT_FALSE(isUnreadable(dir.path() / "missing"));
  EXPECT_FALSE(isUnreadable(dir.write("file", "x")));
}

TEST(IoFiles, WriteIntoMissingFolderFailsWithReason) {
  testing_support::TempDir dir;
  std::string error;
  // Neither way of writing creates missing parent folders.
  EXPECT_FALSE(writeFile(dir.path() / "no" / "such" / "f", "x", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(writeFileAtomic(dir.path() / "no" / "such" / "f", "x", &error));
  EXPECT_FALSE(error.empty());
}

TEST(IoFiles, AtomicWriteReplacesWholeAndLeavesNoTemporary) {
  testing_support::TempDir dir;
  const auto p = dir.path() / "save";
  ASSERT_TRUE(writeFileAtomic(p, "first version"));
  ASSERT_TRUE(writeFileAtomic(p, "second"));
  EXPECT_EQ(readFile(p), "second");
  EXPECT_FALSE(fs::exists(atomicTempPath(p)));
}

TEST(IoFiles, CrashBeforeRenameKeepsTheOldFile) {
  testing_support::TempDir dir;
  const auto p = dir.path() / "save";
  ASSERT_TRUE(writeFileAtomic(p, "old content"));

  fs::path seenTemp;
  // The hook runs when the temporary file is complete but not yet renamed, and returning false
  // abandons the write there. The target is only touched by the rename, so the old content
  // survives.
  setBeforeRenameHookForTesting([&](const fs::path& tmp) {
    seenTemp = tmp;
    return false;  // the process "dies" here
  });
  std::string error;
  EXPECT_FALSE(writeFileAtomic(p, "new content", &error));
  // Left in place, the hook would stop later atomic writes and use a dangling reference to
  // seenTemp.
  setBeforeRenameHookForTesting(nullptr);

  EXPECT_EQ(readFile(p), "old content");
  EXPECT_EQ(readFile(seenTemp), "new content");  // the half-done write is only in the temporary file
  // The next write goes through and overwrites the stale temporary.
  ASSERT_TRUE(writeFileAtomic(p, "newer"));
  EXPECT_EQ(readFile(p), "newer");
  EXPECT_FALSE(fs::exists(seenTemp));
}

TEST(IoDataDir, SetterWinsAndDefaultFollowsXdg) {
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  // The value is copied because the pointer from getenv may no longer be valid once setenv changes
  // the variable.
  const std::string keep = oldXdg ? oldXdg : "";
  setenv("XDG_DATA_HOME", "/tmp/xdg-test", 1);
  // An empty path removes the override, so the environment decides again.
  setDataDir({});
  EXPECT_EQ(dataDir(), fs::path("/tmp/xdg-test/storygame"));
  unsetenv("XDG_DATA_HOME");
  if (const char* home = std::getenv("HOME")) {
    EXPECT_EQ(dataDir(), fs::path(home) / ".local/share/storygame");
  }

  testing_support::TempDir dir;
  setDataDir(dir.path() / "nested" / "data");
  EXPECT_EQ(dataDir(), dir.path() / "nested" / "data");
  // Neither nested nor data exists yet, so both levels have to be created.
  EXPECT_TRUE(ensureDataDir());
  EXPECT_TRUE(fs::is_directory(dataDir()));
  setDataDir({});
  if (oldXdg) setenv("XDG_DATA_HOME", keep.c_str(), 1);
}
