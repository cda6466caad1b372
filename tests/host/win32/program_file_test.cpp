// tarvio_app.exe read as a file: its resources and its PE headers; then run.
#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <windows.h>

#include <gtest/gtest.h>

namespace {

// Expects the program beside the test executable. The + 1 keeps the trailing separator; with no
// separator at all, npos + 1 wraps to 0 and the bare file name is left.
std::wstring programPath() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path);
  folder.resize(folder.find_last_of(L"\\/") + 1);
  return folder + L"tarvio_app.exe";
}

class ProgramFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Mapped as data: no code of the program runs and its imports are not resolved, yet its
    // resources can be found.
    m_module = LoadLibraryExW(programPath().c_str(), nullptr,
                              LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(m_module, nullptr);
  }
  void TearDown() override { FreeLibrary(m_module); }

  // Copies the bytes out, since the resource memory belongs to the module and goes with it in
  // TearDown. A missing resource gives an empty string, which then fails the caller's checks.
  std::string resource(const wchar_t* type, int id) const {
    HRSRC found = FindResourceW(m_module, MAKEINTRESOURCEW(id), type);
    if (found == nullptr) {
      return {};
    }
    HGLOBAL loaded = LoadResource(m_module, found);
    const auto* bytes = static_cast<const char*>(LockResource(loaded));
    return std::string(bytes, SizeofResource(m_module, found));
  }

  HMODULE m_module = nullptr;
};

TEST_F(ProgramFileTest, TheManifestAsksForTheInvokersRightsPerMonitorDpiAndWindows10) {
  // Resource type 24 is the manifest, and an executable carries its own under id 1.
  const std::string manifest = resource(MAKEINTRESOURCEW(24), 1);
  for (const char* text : {"level=\"asInvoker\"", "uiAccess=\"false\"", ">PerMonitorV2<",
                           "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"}) {
    EXPECT_NE(manifest.find(text), std::string::npos) << text;
  }
}

TEST_F(ProgramFileTest, IconGroup101HoldsFour32BitImages) {
  const std::string group = resource(MAKEINTRESOURCEW(14), 101);
  // The group starts with three 16-bit fields (reserved, type, image count), so fewer than 6 bytes
  // could not be read below.
  ASSERT_GE(group.size(), 6u);
  // Reads a little-endian 16-bit field. The casts to unsigned char keep bytes above 0x7f from
  // being sign-extended.
  const auto u16 = [&](std::size_t at) {
    return static_cast<unsigned>(static_cast<unsigned char>(group[at]) |
                                 static_cast<unsigned char>(group[at + 1]) << 8);
  };
  ASSERT_EQ(u16(2), 1u);
  ASSERT_EQ(u16(4), 4u);
  // A 6-byte header and four 14-byte entries make 62 bytes, so the loop below stays inside the
  // string.
  ASSERT_EQ(group.size(), 6u + 4 * 14);
  std::vector<unsigned> sizes;
  for (std::size_t i = 0; i < 4; ++i) {
    const std::size_t entry = 6 + i * 14;
    const unsigned width = static_cast<unsigned char>(group[entry]);
    // The width is one byte and cannot hold 256, so the icon format writes 0 for it.
    sizes.push_back(width == 0 ? 256 : width);
    // Bits per pixel sit 6 bytes into an entry: image 1 starts at 6 + 14 = 20, so its field is at
    // 26.
    EXPECT_EQ(u16(entry + 6), 32u) << "bits per pixel of image " << i;
  }
  EXPECT_EQ(sizes, (std::vector<unsigned>{16, 32, 48, 256}));
}

TEST_F(ProgramFileTest, TheVersionBlockNamesTheProgramAndItsVersion) {
  const std::wstring path = programPath();
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &handle);
  ASSERT_GT(size, 0u);
  std::vector<char> block(size);
  ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, block.data()));
  // VerQueryValueW hands back pointers into block, so the block must outlive this and the string
  // pointers below.
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
  // Each half packs two 16-bit numbers, the higher one first: 300.2 here and 179.3257 in the LS
  // half, together the 300.2.179+3257 of the string fields.
  EXPECT_EQ(fixed->dwFileVersionMS, (300u << 16) | 2u);
  EXPECT_EQ(fixed->dwFileVersionLS, (179u << 16) | 3257u);
  EXPECT_EQ(fixed->dwProductVersionMS, (300u << 16) | 2u);
  EXPECT_EQ(fixed->dwProductVersionLS, (179u << 16) | 3257u);
  EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));

  struct Field {
    const wchar_t* name;
    const wchar_t* value;
  };
  const Field fields[] = {
      {L"CompanyName", L"com.tarvio"},          {L"FileDescription", L"tarvio_app"},
      {L"InternalName", L"tarvio_app"},         {L"ProductName", L"tarvio_app"},
      {L"OriginalFilename", L"tarvio_app.exe"}, {L"FileVersion", L"300.2.179+3257"},
      {L"ProductVersion", L"300.2.179+3257"},
  };
  for (const Field& field : fields) {
    // The string table is named by language and code page in hex: 0409, then 04E4.
    const std::wstring query = std::wstring(L"\\StringFileInfo\\040904E4\\") + field.name;
    wchar_t* value = nullptr;
    ASSERT_TRUE(
        VerQueryValueW(block.data(), query.c_str(), reinterpret_cast<void**>(&value), &length))
        << std::string(query.begin(), query.end());
    EXPECT_EQ(std::wstring(value), field.value);
  }
  wchar_t* legal = nullptr;
  ASSERT_TRUE(VerQueryValueW(block.data(), L"\\StringFileInfo\\040904E4\\LegalCopyright",
                             reinterpret_cast<void**>(&legal), &length));
  // The wording is left open; the text just has to be longer than 10 characters.
  EXPECT_GT(std::wstring(legal).size(), 10u);
  DWORD* translation = nullptr;
  ASSERT_TRUE(VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation",
                             reinterpret_cast<void**>(&translation), &length));
  // The language is the low word and the code page the high word, so the 040904E4 of the table
  // name reads the other way round here.
  EXPECT_EQ(*translation, 0x04E40409u);
}

// Reads the PE headers of the file itself: machine, subsystem and the DLLs it imports.
TEST(ProgramFile, IsAGuiProgramForX64ImportingOnlyWindowsOwnLibraries) {
  std::ifstream file(programPath().c_str(), std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(file),
                                std::istreambuf_iterator<char>()};
  // Ensures there is a file with room for headers before any are read through casts; a file that
  // failed to open gives no bytes.
  ASSERT_GT(bytes.size(), 4096u);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(bytes.data());
  ASSERT_EQ(dos->e_magic, IMAGE_DOS_SIGNATURE);
  // The PE headers lie where e_lfanew in the DOS header points, not at a fixed offset.
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS64*>(bytes.data() + dos->e_lfanew);
  ASSERT_EQ(nt->Signature, IMAGE_NT_SIGNATURE);
  EXPECT_EQ(nt->FileHeader.Machine, IMAGE_FILE_MACHINE_AMD64);
  EXPECT_EQ(nt->OptionalHeader.Subsystem, IMAGE_SUBSYSTEM_WINDOWS_GUI);

  const auto* sections = IMAGE_FIRST_SECTION(nt);
  // Turns an address relative to the loaded image into an offset in the file, as sections lie at
  // different places in each. With a section at 0x2000 whose data starts at 0x600 in the file,
  // 0x2010 becomes 0x610. An address outside the sections gives 0.
  const auto offsetOf = [&](DWORD rva) -> std::size_t {
    for (WORD i = 0; i < nt->FileHeader.NumberOfSections; ++i) {
      const auto& s = sections[i];
      if (rva >= s.VirtualAddress &&
          rva < s.VirtualAddress + std::max(s.Misc.VirtualSize, s.SizeOfRawData)) {
        return rva - s.VirtualAddress + s.PointerToRawData;
      }
    }
    return 0;
  };
  const auto& directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  ASSERT_NE(directory.VirtualAddress, 0u);
  const std::set<std::string> windowsOwn = {
      "kernel32.dll", "user32.dll", "advapi32.dll", "shell32.dll", "ole32.dll",
      "dwmapi.dll",   "gdi32.dll",  "msvcrt.dll",   "version.dll",
  };
  std::vector<std::string> imported;
  // The import table carries no count; a descriptor whose fields are zero ends it, and its Name is
  // tested here.
  for (auto* entry = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(
           bytes.data() + offsetOf(directory.VirtualAddress));
       entry->Name != 0; ++entry) {
    std::string name = bytes.data() + offsetOf(entry->Name);
    // DLL names are matched without regard to case on Windows, and import tables spell them both
    // ways, as in KERNEL32.dll.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    imported.push_back(name);
    const bool own = windowsOwn.count(name) != 0 || name.starts_with("api-ms-win-");
    EXPECT_TRUE(own) << name;
  }
  // Without this, a table read as empty would pass, since the loop would have checked nothing.
  EXPECT_FALSE(imported.empty());
}

TEST(ProgramFile, WithoutAnEngineItLeavesWithOneAndShowsNoWindow) {
  // Quoted because the folder may contain spaces. It is a mutable string since CreateProcessW may
  // write into the command line it is given.
  std::wstring commandLine = L"\"" + programPath() + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                             nullptr, &startup, &process));
  struct Search {
    DWORD process;
    bool visible;
  } search{process.dwProcessId, false};
  // Looks for a visible window of the program while it runs.
  while (WaitForSingleObject(process.hProcess, 10) == WAIT_TIMEOUT) {
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
          auto* s = reinterpret_cast<Search*>(data);
          DWORD owner = 0;
          GetWindowThreadProcessId(window, &owner);
          if (owner == s->process && IsWindowVisible(window)) {
            s->visible = true;
          }
          // TRUE keeps the enumeration going through the remaining top-level windows.
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
  }
  DWORD exitCode = 0;
  // Read after the wait saw the process end; before that it would give STILL_ACTIVE.
  GetExitCodeProcess(process.hProcess, &exitCode);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  EXPECT_EQ(exitCode, 1u);
  EXPECT_FALSE(search.visible);
}

}  // namespace
