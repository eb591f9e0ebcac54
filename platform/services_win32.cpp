/*
 * Wraps the ANSI profile, registry, shell and user-name calls behind UTF-8 texts. Each function
 * converts its arguments with Utf8ToAnsi, calls Windows, and cuts the filled buffer at its first
 * NUL with CutAtNul before converting back. Failures are not passed up: reads fall back to the
 * caller's default or an empty text.
 */
#include "platform/services_win32.h"

#include <cstring>
#include <string_view>

#include "platform/handles_win32.h"
#include "platform/text_win32.h"

namespace vistrel {
namespace {

// What Windows filled into a buffer: the text before the first NUL.
std::string_view CutAtNul(const char* buffer, size_t size) {
  // When there is no NUL the whole buffer counts, so the view never reaches past its end.
  const void* nul = std::memchr(buffer, '\0', size);
  return {buffer, nul ? size_t(static_cast<const char*>(nul) - buffer) : size};
}

}  // namespace

std::string GetIniString(const std::string& section, const std::string& key, const std::string& def,
                         const std::string& file) {
  char buffer[255] = {};
  const DWORD copied =
      GetPrivateProfileStringA(Utf8ToAnsi(section).c_str(), Utf8ToAnsi(key).c_str(), "", buffer,
                               sizeof buffer, Utf8ToAnsi(file).c_str());
  // An empty default goes to Windows, so a missing key and an empty value both copy 0 and give
  // def.
  if (copied == 0) return def;
  const std::string_view value = CutAtNul(buffer, sizeof buffer);
  return value.empty() ? def : AnsiToUtf8(value);
}

std::string GetRegString(HKEY root, const std::string& keyPath, const std::string& valueName,
                         const std::string& def) {
  RegKey key;
  // The open result is not checked; the value's type decides instead, and anything other than
  // REG_SZ or REG_EXPAND_SZ, including the 0 that type starts as, gives def.
  RegOpenKeyA(root, Utf8ToAnsi(keyPath).c_str(), key.out());
  const std::string name = Utf8ToAnsi(valueName);
  DWORD type = 0;
  DWORD size = 0;
  RegQueryValueExA(key.get(), name.c_str(), nullptr, &type, nullptr, &size);
  if (type != REG_SZ && type != REG_EXPAND_SZ) return def;

  // The buffer is sized from the first query; for example, "hello" stored with its NUL reports 6,
  // and CutAtNul drops the NUL.
  std::string data(size, ' ');
  DWORD ignoredType = 0;
  DWORD got = size;
  if (RegQueryValueExA(key.get(), name.c_str(), nullptr, &ignoredType,
                       reinterpret_cast<BYTE*>(data.data()), &got) != ERROR_SUCCESS) {
    return def;
  }
  // The first query may report more than the ANSI text takes; only what the
  // second one filled counts, so a value stored without a NUL gets no blanks.
  if (got < data.size()) data.resize(got);
  return AnsiToUtf8(CutAtNul(data.data(), data.size()));
}

bool SetRegString(HKEY root, const std::string& keyPath, const std::string& valueName,
                  const std::string& text) {
  RegKey key;
  const LONG created = RegCreateKeyA(root, Utf8ToAnsi(keyPath).c_str(), key.out());
  const std::string data = Utf8ToAnsi(text);
  const LONG set =
      RegSetValueExA(key.get(), Utf8ToAnsi(valueName).c_str(), 0, REG_SZ,
                     reinterpret_cast<const BYTE*>(data.c_str()), DWORD(data.size() + 1));
  // The set is tried even after a failed create, and the text counts as written only when both
  // calls succeed.
  return created == ERROR_SUCCESS && set == ERROR_SUCCESS;
}

void DeleteRegValue(HKEY root, const std::string& keyPath, const std::string& valueName) {
  RegKey key;
  if (RegOpenKeyExA(root, Utf8ToAnsi(keyPath).c_str(), 0, KEY_SET_VALUE, key.out()) ==
      ERROR_SUCCESS)
    RegDeleteValueA(key.get(), Utf8ToAnsi(valueName).c_str());
}

std::string GetSpecialFolder(int csidl, HWND owner) {
  ItemIdList list;
  if (SHGetSpecialFolderLocation(owner, csidl, list.out()) != S_OK) return {};
  char buffer[MAX_PATH + 1];
  // The blanks and the final NUL give CutAtNul an end to find whatever part of the buffer the
  // shell fills.
  std::memset(buffer, ' ', MAX_PATH);
  buffer[MAX_PATH] = '\0';
  if (!SHGetPathFromIDListA(list.get(), buffer)) return {};
  return AnsiToUtf8(CutAtNul(buffer, sizeof buffer));
}

std::string GetLoggedUser() {
  char buffer[100] = {};
  DWORD size = sizeof buffer;
  // The result is unchecked; the buffer starts zeroed, so a call that writes nothing gives an
  // empty name.
  GetUserNameA(buffer, &size);
  return AnsiToUtf8(CutAtNul(buffer, sizeof buffer));
}

}  // namespace vistrel
