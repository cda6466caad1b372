#include "host/win32/command_line_arguments.h"

// windows.h first: the other Windows headers build on it.
// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on

#include "host/win32/wide_to_utf8.h"

namespace tarvio::host::win32 {

std::vector<std::string> collectCommandLineArguments(const wchar_t* commandLine) {
  int count = 0;
  wchar_t** argv = CommandLineToArgvW(commandLine, &count);
  if (argv == nullptr) {
    return {};
  }
  std::vector<std::string> arguments;
  for (int i = 1; i < count; ++i) {
    arguments.push_back(wideToUtf8(argv[i]));
  }
  LocalFree(argv);
  return arguments;
}

std::vector<std::string> collectCommandLineArguments() {
  return collectCommandLineArguments(GetCommandLineW());
}

}  // namespace tarvio::host::win32
