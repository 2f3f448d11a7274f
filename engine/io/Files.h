#pragma once
// Whole-file reads and writes.
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::io {

// The whole file as bytes; nullopt when it is missing or cannot be read (a
// folder, no permission), with a description in `error` when given.
std::optional<std::string> readFile(const std::filesystem::path& path, std::string* error = nullptr);

// True when something stands at `path` but cannot be read as a file.
bool isUnreadable(const std::filesystem::path& path);

// Moves what stands at `path` (a file or a folder) aside beside it, as
// "<name>.bad" the first time and "<name>.bad.2", "<name>.bad.3", ... after,
// so that no copy kept before is overwritten; of these at most `keep` stay,
// the oldest removed first. The new name, or nullopt (with `error`) when the
// move failed and everything is as it was.
std::optional<std::filesystem::path> setAside(const std::filesystem::path& path, int keep, std::string* error = nullptr);

// Creates or replaces the file with `bytes`. On failure returns false and,
// when `error` is given, a description there.
bool writeFile(const std::filesystem::path& path, std::string_view bytes, std::string* error = nullptr);

// Like writeFile, but the old content stays whole until the new one is
// complete: the bytes go to "<path>.tmp", are flushed to disk, and the
// temporary file is renamed over `path`. A failure removes the temporary file.
bool writeFileAtomic(const std::filesystem::path& path, std::string_view bytes, std::string* error = nullptr);

// The temporary file writeFileAtomic uses for `path`.
std::filesystem::path atomicTempPath(const std::filesystem::path& path);

// What removeStaleTemps did: the names removed, in order, and one line for
// each thing that went wrong (the folder could not be read, a file stayed).
struct TempSweep {
  std::vector<std::string> removed;
  std::vector<std::string> errors;
};

// Removes the temporary files that writes cut short (a killed run) left among
// the files of `dir` (its subfolders are not looked into): a file
// "<name>.tmp" goes only when `isOwn(name)` says that it stood in for a file
// of ours and it was last written more than `minAge` ago, so that another
// program's file and a write still under way (another running copy) stay.
// Never throws.
TempSweep removeStaleTemps(const std::filesystem::path& dir,
                           const std::function<bool(std::string_view storedName)>& isOwn,
                           std::chrono::seconds minAge = std::chrono::minutes(1));

// Deletes the file; a missing file is no error. False when it exists and stays.
bool removeFile(const std::filesystem::path& path, std::string* error = nullptr);

// Test hook: called between the complete temporary file and the rename.
// Returning false stops there as a crash would (the temporary file is left
// behind and writeFileAtomic reports failure). Empty by default.
void setBeforeRenameHookForTesting(std::function<bool(const std::filesystem::path& tempPath)> hook);

}  // namespace engine::io
