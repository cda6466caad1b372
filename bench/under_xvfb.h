#pragma once

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <unistd.h>

namespace tarvio::bench {

// Whether this process needs an X server it does not have (no DISPLAY, not yet re-run).
inline bool needsXvfb() {
  return !std::getenv("DISPLAY") && !std::getenv("TARVIO_BENCH_UNDER_XVFB");
}

// Runs this program again under `xvfb-run -a` with the same arguments (OpenGL windows need a
// display); returns only when that fails.
inline int runUnderXvfb(char** argv) {
  setenv("TARVIO_BENCH_UNDER_XVFB", "1", 1);
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  unsetenv("QT_QUICK_BACKEND");
  std::vector<char*> args{const_cast<char*>("xvfb-run"), const_cast<char*>("-a")};
  for (char** arg = argv; *arg; ++arg) args.push_back(*arg);
  args.push_back(nullptr);
  execvp("xvfb-run", args.data());
  std::perror("xvfb-run");
  return 1;
}

}  // namespace tarvio::bench
