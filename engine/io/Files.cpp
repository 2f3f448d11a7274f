/*
 * Reads, writes, replaces and moves aside whole files, reporting failures by the return value and
 * an optional error text. Both writers share writeAndSync; the atomic one writes and flushes a
 * temporary file, then renames it over the target, so that a reader finds either the old content
 * or the new. removeStaleTemps finds leftovers by the ending that atomicTempPath adds, so the two
 * must change together.
 */
#include "engine/io/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <utility>
#include <vector>

namespace engine::io {

namespace {

// A function-local static, so the hook exists from the first call on, whichever start-up code
// makes that call. The whole process shares it, without a lock.
std::function<bool(const std::filesystem::path&)>& beforeRename() {
  static std::function<bool(const std::filesystem::path&)> hook;
  return hook;
}

void setError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

// Reads errno, so call it straight after the failing call, before a close or another system call
// can change it.
std::string errnoText(const std::string& what, const std::filesystem::path& path) {
  return what + " " + path.string() + ": " + std::strerror(errno);
}

// Writes all bytes to an open descriptor.
bool writeAll(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    // One write may take fewer bytes than asked, so the loop goes on from where it stopped; a
    // signal before anything was written just means trying again.
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

bool writeAndSync(const std::filesystem::path& path, std::string_view bytes, bool sync, std::string* error) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    setError(error, errnoText("cannot open", path));
    return false;
  }
  // Later steps run only while ok holds, so the error names the first cause, yet the descriptor is
  // closed either way.
  bool ok = writeAll(fd, bytes);
  if (!ok) setError(error, errnoText("cannot write", path));
  if (ok && sync && ::fsync(fd) != 0) {
    setError(error, errnoText("cannot flush", path));
    ok = false;
  }
  // Some file systems report a delayed write error only on close, so its result counts too.
  if (::close(fd) != 0 && ok) {
    setError(error, errnoText("cannot close", path));
    ok = false;
  }
  return ok;
}

}  // namespace

std::optional<std::string> readFile(const std::filesystem::path& path, std::string* error) {
  // A descriptor rather than a stream: a folder or a read error is a plain
  // failure here, never an exception from deep inside a stream buffer.
  // Non-blocking, so that a pipe in the file's place cannot hold the game.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    setError(error, errnoText("cannot open", path));
    return std::nullopt;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    // If fstat itself failed, st is still all zeros and the text says "not a file".
    setError(error, "cannot read " + path.string() + ": " + (S_ISDIR(st.st_mode) ? "a folder" : "not a file"));
    ::close(fd);
    return std::nullopt;
  }
  std::string bytes;
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      setError(error, errnoText("cannot read", path));
      ::close(fd);
      return std::nullopt;
    }
    // The end is found by an empty read, not from the size in st, so a file that grows or shrinks
    // meanwhile is still read to its end.
    if (n == 0) break;
    bytes.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return bytes;
}

bool isUnreadable(const std::filesystem::path& path) {
  std::error_code ec;
  // Looks at a link itself, not at its target, so a dangling link counts as something standing
  // here that cannot be read.
  auto st = std::filesystem::symlink_status(path, ec);
  if (ec || !std::filesystem::exists(st)) return false;
  return !readFile(path).has_value();
}

std::optional<std::filesystem::path> setAside(const std::filesystem::path& path, int keep, std::string* error) {
  // The copy made below is last in the list, so a keep of 0 would delete it at once.
  if (keep < 1) keep = 1;
  const std::string base = path.filename().string() + ".bad";
  const auto dir = path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
  // The kept copies: "<name>.bad" is the first, then "<name>.bad.2", ".3", ...
  auto numberOf = [&base](const std::string& name) -> int {
    if (name == base) return 1;
    if (name.size() <= base.size() + 1 || name.compare(0, base.size() + 1, base + ".") != 0) return 0;
    int n = 0;
    for (size_t i = base.size() + 1; i < name.size(); ++i) {
      // The limit is tested before multiplying, so n stays at or below 1000000009 and fits an int.
      if (name[i] < '0' || name[i] > '9' || n > 100000000) return 0;
      n = n * 10 + (name[i] - '0');
    }
    return n >= 2 ? n : 0;
  };
  std::vector<std::pair<int, std::filesystem::path>> kept;
  std::error_code ec;
  // Without the whole list of kept copies a new name could fall on one of them.
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (int n = numberOf(it->path().filename().string())) kept.emplace_back(n, it->path());
  if (ec) {
    setError(error, "cannot move " + path.string() + " aside: cannot read " + dir.string() + ": " + ec.message());
    return std::nullopt;
  }
  std::sort(kept.begin(), kept.end());
  // Goes one past the highest number instead of filling a gap: with 2 and 5 kept, the new copy is
  // 6. Number order therefore stays age order, which the removal below relies on.
  const int next = kept.empty() ? 1 : kept.back().first + 1;
  const auto target = dir / (next == 1 ? base : base + "." + std::to_string(next));
  if (std::rename(path.c_str(), target.c_str()) != 0) {
    setError(error, errnoText("cannot move aside", path));
    return std::nullopt;
  }
  // The oldest go once more than `keep` are kept.
  kept.emplace_back(next, target);
  // With keep 3 and copies 2, 3, 4, 5, only 2 goes. Adding keep to i, instead of subtracting it
  // from the size, avoids wrapping below zero when there are few copies. A copy that cannot be
  // removed does not undo the move.
  for (size_t i = 0; i + static_cast<size_t>(keep) < kept.size(); ++i) std::filesystem::remove_all(kept[i].second, ec);
  return target;
}

bool writeFile(const std::filesystem::path& path, std::string_view bytes, std::string* error) {
  return writeAndSync(path, bytes, false, error);
}

std::filesystem::path atomicTempPath(const std::filesystem::path& path) {
  auto tmp = path;
  tmp += ".tmp";
  return tmp;
}

TempSweep removeStaleTemps(const std::filesystem::path& dir,
                           const std::function<bool(std::string_view storedName)>& isOwn,
                           std::chrono::seconds minAge) {
  namespace fs = std::filesystem;
  TempSweep sweep;
  const auto now = fs::file_time_type::clock::now();
  std::error_code ec;
  fs::directory_iterator it(dir, ec);
  if (ec == std::errc::no_such_file_or_directory) return sweep;  // nothing was ever written
  for (fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
    const fs::path& p = it->path();
    const std::string name = p.filename().string();
    constexpr std::string_view kTemp = ".tmp";
    // A file named just ".tmp" is skipped as well, since no stored name would be left.
    if (name.size() <= kTemp.size() || name.compare(name.size() - kTemp.size(), kTemp.size(), kTemp) != 0) continue;
    // isOwn sees the name without its ending, "save" for "save.tmp"; with no isOwn given, nothing
    // is removed.
    if (!isOwn || !isOwn(std::string_view(name).substr(0, name.size() - kTemp.size()))) continue;
    std::error_code fileEc;
    if (!it->is_regular_file(fileEc)) continue;
    const auto written = fs::last_write_time(p, fileEc);
    // A write time in the future gives a negative age, so such a file stays, as does one whose
    // time cannot be read.
    if (fileEc || now - written < minAge) continue;
    // remove returns false without an error when the file has gone meanwhile, which belongs in
    // neither list.
    if (fs::remove(p, fileEc))
      sweep.removed.push_back(name);
    else if (fileEc)
      sweep.errors.push_back("cannot remove " + p.string() + ": " + fileEc.message());
  }
  if (ec) sweep.errors.push_back("cannot read " + dir.string() + ": " + ec.message());
  // Folder order is unspecified; sorting makes the result repeatable.
  std::sort(sweep.removed.begin(), sweep.removed.end());
  return sweep;
}

bool writeFileAtomic(const std::filesystem::path& path, std::string_view bytes, std::string* error) {
  const auto tmp = atomicTempPath(path);
  // The flush must come before the rename, or a power cut could leave the new name on incomplete
  // content. The temporary file sits beside the target because rename cannot cross file systems.
  if (!writeAndSync(tmp, bytes, true, error)) {
    std::error_code ec;
    std::filesystem::remove(tmp, ec);
    return false;
  }
  if (auto& hook = beforeRename(); hook && !hook(tmp)) {
    setError(error, "interrupted before replacing " + path.string());
    return false;
  }
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    setError(error, errnoText("cannot replace", path));
    std::error_code ec;
    std::filesystem::remove(tmp, ec);
    return false;
  }
  // Make the rename itself durable.
  auto dir = path.parent_path();
  if (dir.empty()) dir = ".";
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // The new content is already in place, so a folder that cannot be opened or flushed does not
  // change the result.
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

bool removeFile(const std::filesystem::path& path, std::string* error) {
  std::error_code ec;
  // Removing a missing file leaves ec clear, so it counts as success.
  std::filesystem::remove(path, ec);
  if (ec) {
    setError(error, "cannot delete " + path.string() + ": " + ec.message());
    return false;
  }
  return true;
}

void setBeforeRenameHookForTesting(std::function<bool(const std::filesystem::path&)> hook) {
  beforeRename() = std::move(hook);
}

}  // namespace engine::io
