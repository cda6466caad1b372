/*
 * Gives the process a console, reopens stdout and stderr on it, then lets the C++ streams and the
 * embedding follow.
 */
#include "host/win32/debug_console.h"

#include <cstdio>
#include <iostream>

#include <io.h>
#include <windows.h>

#include "host/win32/engine_embedding.h"

namespace tarvio::host::win32 {

void openDebugConsole(EngineEmbedding& embedding) {
  // Fails when the process already has a console; the streams then stay as they are.
  if (AllocConsole() == 0) {
    return;
  }
  FILE* unused = nullptr;
  if (freopen_s(&unused, "CONOUT$", "w", stdout) != 0) {
    _dup2(_fileno(stdout), 1);
  }
  if (freopen_s(&unused, "CONOUT$", "w", stderr) != 0) {
    _dup2(_fileno(stdout), 2);
  }
  std::ios::sync_with_stdio();
  embedding.resynchronizeOutputStreams();
}

}  // namespace tarvio::host::win32
