#pragma once
// Whole-file reads and writes.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine::io {

// The whole file as bytes; nullopt when it is missing or cannot be read.
std::optional<std::string> readFile(const std::filesystem::path& path);

// Creates or replaces the file with `bytes`. On failure returns false and,
// when `error` is given, a description there.
bool writeFile(const std::filesystem::path& path, std::string_view bytes, std::string* error = nullptr);

// Like writeFile, but the old content stays whole until the new one is
// complete: the bytes go to "<path>.tmp", are flushed to disk, and the
// temporary file is renamed over `path`. A failure removes the temporary file.
bool writeFileAtomic(const std::filesystem::path& path, std::string_view bytes, std::string* error = nullptr);

// The temporary file writeFileAtomic uses for `path`.
std::filesystem::path atomicTempPath(const std::filesystem::path& path);

// Deletes the file; a missing file is no error. False when it exists and stays.
bool removeFile(const std::filesystem::path& path, std::string* error = nullptr);

// Test hook: called between the complete temporary file and the rename.
// Returning false stops there as a crash would (the temporary file is left
// behind and writeFileAtomic reports failure). Empty by default.
void setBeforeRenameHookForTesting(std::function<bool(const std::filesystem::path& tempPath)> hook);

}  // namespace engine::io
