#pragma once
// Runs the real game executable and collects what it printed.
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace play {

struct GameRun {
  int code = -1;
  std::string output;  // standard output and error
};

// `args` are shell words after the executable; `env` goes before it (e.g. "env -u DISPLAY").
inline GameRun runGame(const std::string& args, const std::string& env = "") {
  const std::string cmd = env + " '" STORYGAME_EXE "' " + args + " 2>&1";
  GameRun r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
  const int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// Single-quoted for the shell.
inline std::string quoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

}  // namespace play
