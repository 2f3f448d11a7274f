#include "engine/io/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>

namespace engine::io {

namespace {

std::function<bool(const std::filesystem::path&)>& beforeRename() {
  static std::function<bool(const std::filesystem::path&)> hook;
  return hook;
}

void setError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

std::string errnoText(const std::string& what, const std::filesystem::path& path) {
  return what + " " + path.string() + ": " + std::strerror(errno);
}

// Writes all bytes to an open descriptor.
bool writeAll(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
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
  bool ok = writeAll(fd, bytes);
  if (!ok) setError(error, errnoText("cannot write", path));
  if (ok && sync && ::fsync(fd) != 0) {
    setError(error, errnoText("cannot flush", path));
    ok = false;
  }
  if (::close(fd) != 0 && ok) {
    setError(error, errnoText("cannot close", path));
    ok = false;
  }
  return ok;
}

}  // namespace

std::optional<std::string> readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

bool writeFile(const std::filesystem::path& path, std::string_view bytes, std::string* error) {
  return writeAndSync(path, bytes, false, error);
}

std::filesystem::path atomicTempPath(const std::filesystem::path& path) {
  auto tmp = path;
  tmp += ".tmp";
  return tmp;
}

bool writeFileAtomic(const std::filesystem::path& path, std::string_view bytes, std::string* error) {
  const auto tmp = atomicTempPath(path);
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
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

bool removeFile(const std::filesystem::path& path, std::string* error) {
  std::error_code ec;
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
