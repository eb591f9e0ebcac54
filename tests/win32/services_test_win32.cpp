// The settings file, registry, shell-folder and user-name services against
// Wine's real profile functions, registry and shell.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/handles_win32.h"
#include "platform/services_win32.h"
#include "platform/text_win32.h"
#include "tests/win32/test_support_win32.h"

namespace vistrel {
namespace {

using testing::Bytes;
using testing::ReadBytes;
using testing::ScratchRegKey;
using testing::TempFolder;
using testing::WriteBytes;

// The UTF-8 form the services take and return. The same word is written by hand below in its code
// page 1252 bytes.
const std::string kProporcao = "propor\xC3\xA7\xC3\xA3o";  // UTF-8

class Win32Registry : public ::testing::Test {
 protected:
  // Several expected byte strings are code page 1252 and would mean other characters under another
  // ANSI code page. A failed assertion here stops the test before its body runs.
  void SetUp() override { ASSERT_EQ(GetACP(), 1252u) << "the tests expect Western Windows"; }

  // Stores raw bytes of any type under the scratch key, bypassing the service.
  void Store(const char* name, DWORD type, const void* data, DWORD size) {
    RegKey key;
    // RegCreateKeyA creates the scratch key when missing, so Store works before any service call.
    // A failed ASSERT here only returns from Store.
    ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, scratch.path().c_str(), key.out()), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExA(key.get(), name, 0, type, static_cast<const BYTE*>(data), size),
              ERROR_SUCCESS);
  }
  // The raw bytes and type of a value, or type 0 when it is missing.
  std::pair<DWORD, std::vector<uint8_t>> Fetch(const std::string& keyPath, const char* name) {
    RegKey key;
    if (RegOpenKeyA(HKEY_CURRENT_USER, keyPath.c_str(), key.out()) != ERROR_SUCCESS) return {};
    // This is the two-call pattern: the first query asks only for the size, and the second fills a
    // buffer of that size. Returning {} gives type 0 and no bytes.
    DWORD type = 0, size = 0;
    if (RegQueryValueExA(key.get(), name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
      return {};
    std::vector<uint8_t> data(size);
    RegQueryValueExA(key.get(), name, nullptr, &type, data.data(), &size);
    data.resize(size);
    return {type, data};
  }

  ScratchRegKey scratch;
};

TEST_F(Win32Registry, ReadGivesTheDefaultForAnythingButText) {
  const DWORD number = 7;
  Store("Number", REG_DWORD, &number, sizeof number);
  Store("Binary", REG_BINARY, "abc", 3);
  // Storing "Present" makes the first case fail on the missing key alone.
  Store("Present", REG_SZ, "x", 2);
  struct Case {
    std::string key, value;
  } cases[] = {
      {scratch.path() + "\\Missing", "Present"},  // missing key
      {scratch.path(), "Absent"},                 // missing value
      {scratch.path(), "Number"},
      {scratch.path(), "Binary"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetRegString(HKEY_CURRENT_USER, c.key, c.value, "dflt"), "dflt")
        << c.key << " " << c.value;
  }
}

TEST_F(Win32Registry, ReadGivesStoredTextsAsTheyAre) {
  // This covers a lone NUL, text without its terminator, REG_EXPAND_SZ returned unexpanded, and
  // text cut at an embedded NUL. It also covers code page 1252 text that comes back as UTF-8 and
  // 300 characters that come back whole.
  Store("Empty", REG_SZ, "", 1);
  Store("NoNul", REG_SZ, "abc", 3);  // stored without its terminating NUL
  Store("Expand", REG_EXPAND_SZ, "%TEMP%\\x", 9);
  Store("Inner", REG_SZ, "ab\0cd", 6);
  Store("Ansi", REG_SZ, "propor\xE7\xE3o", 10);
  const std::string longText(300, 'q');
  // The size includes the terminating NUL.
  Store("Long", REG_SZ, longText.c_str(), DWORD(longText.size() + 1));
  struct Case {
    const char* value;
    std::string expected;
  } cases[] = {
      {"Empty", ""},   {"NoNul", "abc"},     {"Expand", "%TEMP%\\x"},
      {"Inner", "ab"}, {"Ansi", kProporcao}, {"Long", longText},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetRegString(HKEY_CURRENT_USER, scratch.path(), c.value, "dflt"), c.expected)
        << c.value;
  }
}

TEST_F(Win32Registry, WriteCreatesTheKeyAndReplacesTheValue) {
  // Two levels below the scratch key that do not yet exist, so the write must create them.
  const std::string deep = scratch.path() + "\\Control Panel\\Desktop";
  EXPECT_TRUE(SetRegString(HKEY_CURRENT_USER, deep, "WallPaperStyle", "2"));
  auto [type, data] = Fetch(deep, "WallPaperStyle");
  EXPECT_EQ(type, DWORD(REG_SZ));
  // std::string("2", 2) holds '2' and its NUL, which is what REG_SZ data is expected to carry.
  EXPECT_EQ(data, Bytes(std::string("2", 2)));  // the text and its NUL

  EXPECT_TRUE(SetRegString(HKEY_CURRENT_USER, deep, "WallPaperStyle", "10"));
  EXPECT_EQ(GetRegString(HKEY_CURRENT_USER, deep, "WallPaperStyle", "dflt"), "10");

  EXPECT_TRUE(SetRegString(HKEY_CURRENT_USER, deep, "Empty", ""));
  std::tie(type, data) = Fetch(deep, "Empty");
  EXPECT_EQ(type, DWORD(REG_SZ));
  // An empty text is stored as a single NUL byte and reads back as "", not as the default.
  EXPECT_EQ(data, std::vector<uint8_t>{0});
  EXPECT_EQ(GetRegString(HKEY_CURRENT_USER, deep, "Empty", "dflt"), "");
}

TEST_F(Win32Registry, WriteStoresTextInTheAnsiCodePage) {
  EXPECT_TRUE(SetRegString(HKEY_CURRENT_USER, scratch.path(), kProporcao, "S\xC3\xA3o Paulo"));
  // Both the value name and the data are stored in code page 1252. The data is 9 bytes of text
  // plus its NUL, 10 in all.
  auto [type, data] = Fetch(scratch.path(), "propor\xE7\xE3o");
  EXPECT_EQ(type, DWORD(REG_SZ));
  EXPECT_EQ(data, Bytes(std::string("S\xE3o Paulo", 10)));
  EXPECT_EQ(GetRegString(HKEY_CURRENT_USER, scratch.path(), kProporcao, ""), "S\xC3\xA3o Paulo");
}

TEST_F(Win32Registry, WriteToARootThatIsNoKeyFailsQuietly) {
  // A null root makes the write report false and the read give the default.
  EXPECT_FALSE(SetRegString(nullptr, "Software\\VistrelTests", "x", "y"));
  EXPECT_EQ(GetRegString(nullptr, "Software", "x", "dflt"), "dflt");
}

TEST(Win32Ini, ReadGivesTheValueOrTheDefault) {
  TempFolder folder;
  const std::string longValue(300, 'v');
  // Written by hand in code page 1252, as the profile functions keep it.
  ASSERT_TRUE(
      WriteBytes(folder.wfile(L"vistrel.ini"),
                 Bytes("[Config]\r\nEmpty=\r\nZero=0\r\nLong=" + longValue +
                       "\r\npropor\xE7\xE3o=False\r\nPasta=C:\\Fotos\\\r\n[Other]\r\nKey=1\r\n")));
  const std::string ini = folder.file(L"vistrel.ini");
  struct Case {
    std::string section, key, def, file, expected;
  } cases[] = {
      {"Config", "Zero", "1", ini, "0"},
      {"Config", "Pasta", "x", ini, "C:\\Fotos\\"},
      {"Config", kProporcao, "True", ini, "False"},
      {"Config", "Long", "x", ini, longValue.substr(0, 254)},
      {"Config", "Empty", "dflt", ini, "dflt"},
      {"Config", "Missing", "dflt", ini, "dflt"},
      {"Config", "Key", "dflt", ini, "dflt"},  // another section's key
      {"Missing", "Zero", "dflt", ini, "dflt"},
      {"Config", "Zero", "dflt", folder.file(L"none.ini"), "dflt"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetIniString(c.section, c.key, c.def, c.file), c.expected)
        << c.section << "/" << c.key;
  }
}

TEST(Win32Shell, SpecialFolderNamesTheDocumentsFolder) {
  const std::string documents = GetSpecialFolder(CSIDL_PERSONAL);
  ASSERT_FALSE(documents.empty());
  // The folder must exist as a directory. A stray NUL or trailing space in the name would show
  // that the text was taken at the buffer's size rather than the returned length.
  const DWORD attributes = GetFileAttributesW(Utf8ToWide(documents).c_str());
  ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES) << documents;
  EXPECT_TRUE(attributes & FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(documents.find('\0'), std::string::npos);
  EXPECT_NE(documents.back(), ' ');
}

TEST(Win32Shell, SpecialFolderOfAnUnknownNumberIsEmpty) {
  // 0xEE and -1 are not folders the shell knows, and both give "".
  EXPECT_EQ(GetSpecialFolder(0xEE), "");
  EXPECT_EQ(GetSpecialFolder(-1), "");
}

TEST(Win32Shell, LoggedUserIsTheLogonNameAlone) {
  const std::string user = GetLoggedUser();
  ASSERT_FALSE(user.empty());
  EXPECT_EQ(user.find('\0'), std::string::npos);
  EXPECT_NE(user.back(), ' ');
  wchar_t fromEnvironment[256] = {};
  // The comparison is made only when USERNAME is set.
  if (GetEnvironmentVariableW(L"USERNAME", fromEnvironment, 256) > 0) {
    EXPECT_EQ(user, WideToUtf8(fromEnvironment));
  }
}

}  // namespace
}  // namespace vistrel
