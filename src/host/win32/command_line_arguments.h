#pragma once

#include <string>
#include <vector>

namespace tarvio::host::win32 {

// The arguments of `commandLine` in UTF-8, without the program path; empty when it cannot be
// split. An argument that is not valid UTF-16 becomes "".
std::vector<std::string> collectCommandLineArguments(const wchar_t* commandLine);

// The same for the process's own command line.
std::vector<std::string> collectCommandLineArguments();

}  // namespace tarvio::host::win32
