// What Windows reads from rating.exe itself: the version information that a
// file's properties show, and the manifest.
#include <gtest/gtest.h>
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

namespace rating {
namespace {

// Made absolute so that LoadLibraryExW loads this very file rather than searching for a name.
const std::wstring kBinary = std::filesystem::absolute(RATING_BINARY).wstring();

TEST(WindowsResources, VersionInformationNamesTheProgramItsVersionAndLicence) {
  DWORD ignored = 0;
  // A size of 0 would mean the binary carries no version resource at all.
  DWORD size = ::GetFileVersionInfoSizeW(kBinary.c_str(), &ignored);
  ASSERT_GT(size, 0u);
  std::vector<char> info(size);
  ASSERT_TRUE(::GetFileVersionInfoW(kBinary.c_str(), 0, size, info.data()));
  struct Case {
    std::wstring key;
    std::string want;
  } cases[] = {
      {L"ProductName", "rating"},          {L"ProductVersion", RATING_VERSION},
      {L"FileVersion", RATING_VERSION},    {L"License", "MIT"},
      {L"OriginalFilename", "rating.exe"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want);
    // Each key is looked up in one fixed string table block of the version resource.
    std::wstring path = L"\\StringFileInfo\\040904B0\\" + c.key;
    void* value = nullptr;
    UINT length = 0;
    ASSERT_TRUE(::VerQueryValueW(info.data(), path.c_str(), &value, &length));
    // The value is read up to its terminating NUL, and length is not used.
    std::wstring text(static_cast<const wchar_t*>(value));
    // Each wide unit is narrowed to a char; the narrowed text can equal the wanted text only if
    // every unit holds a char value, as ASCII does.
    EXPECT_EQ(std::string(text.begin(), text.end()), c.want);
  }
}

TEST(WindowsResources, TheManifestAsksForLongPathsAndNoElevation) {
  // Loaded only as data and as an image resource, so none of the binary's code runs.
  HMODULE module = ::LoadLibraryExW(kBinary.c_str(), nullptr,
                                    LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  ASSERT_NE(module, nullptr);
  HRSRC found = ::FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));  // RT_MANIFEST
  ASSERT_NE(found, nullptr);
  const char* bytes = static_cast<const char*>(::LockResource(::LoadResource(module, found)));
  // The bytes are copied before FreeLibrary, because the pointer from LockResource points into the
  // module's mapping, which is gone after the release.
  std::string manifest(bytes, ::SizeofResource(module, found));
  ::FreeLibrary(module);
  // The manifest is searched for fixed substrings rather than parsed, so attribute order and
  // whitespace elsewhere do not matter.
  for (const char* want : {">true</longPathAware>", "level=\"asInvoker\"",
                           "<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>"}) {
    SCOPED_TRACE(want);
    EXPECT_NE(manifest.find(want), std::string::npos);
  }
}

}  // namespace
}  // namespace rating
