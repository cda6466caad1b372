#include "host/engine_project.h"

namespace tarvio::host {

namespace {

// The names inside the folder, spelled once for both character widths.
template <typename Char>
struct FolderNames;

template <>
struct FolderNames<char> {
  static constexpr const char* kAssets = "assets";
  static constexpr const char* kIcuData = "icudtl.dat";
  static constexpr const char* kLibrary = "app.so";
};

template <>
struct FolderNames<wchar_t> {
  static constexpr const wchar_t* kAssets = L"assets";
  static constexpr const wchar_t* kIcuData = L"icudtl.dat";
  // A Windows program loads the library as a DLL.
  static constexpr const wchar_t* kLibrary = L"app.dll";
};

PathString joined(const PathString& folder, PathChar separator, const PathChar* name) {
  PathString path = folder;
  path += separator;
  path += name;
  return path;
}

}  // namespace

EngineProject EngineProject::fromFolder(const PathString& folder, PathChar separator) {
  using Names = FolderNames<PathChar>;
  EngineProject project;
  project.assetsPath = joined(folder, separator, Names::kAssets);
  project.icuDataPath = joined(folder, separator, Names::kIcuData);
  project.libraryPath = joined(folder, separator, Names::kLibrary);
  return project;
}

}  // namespace tarvio::host
