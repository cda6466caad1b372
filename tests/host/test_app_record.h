#pragma once

#include <string>
#include <vector>

namespace tarvio::host::test {

// What the stand-in application library saw in its entry.
struct TestAppRecord {
  bool entered = false;
  bool windowVisibleAtEntry = true;
  bool windowVisibleAfterRoot = true;
  std::vector<std::string> arguments;
  std::vector<std::string> services;
  std::string windowTitleSeen;
};

using TestAppRecordFunction = TestAppRecord* (*)();

}  // namespace tarvio::host::test
